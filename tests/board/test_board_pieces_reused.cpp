// A piece destroyed on the board is kept and comes back as the next piece of its template: it
// must be the very piece a new one would be, whatever it was doing when it went.
#include <functional>
#include <string>
#include <vector>

#include "board/board_test.h"
#include "board/item.h"
#include "board/node.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite_renderer.h"
#include "platform/template_pool.h"
#include "platform/templates.h"
#include "platform/tween.h"

namespace pondara::test {
namespace {

using T = ITEM_TYPE;

// Everything of a piece the board or a player can tell: its tree, every picture and animation,
// and the piece's own state.
std::string DescribePiece(const GameObject& go, int depth = 0) {
    const Transform& t = go.transform();
    std::string out =
        std::string(depth * 2, ' ') + Format("%s tag=%s active=%d/%d at=%g,%g,%g rot=%g scale=%g,%g,%g",
                                             go.name.c_str(), go.tag.c_str(), go.activeSelf(), go.activeInHierarchy(),
                                             t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localRotation,
                                             t.localScale.x, t.localScale.y, t.localScale.z);
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        out += Format(" [on=%d", c->isActiveAndEnabled());
        if (auto* s = ComponentCast<SpriteRenderer>(c))
            out += Format(" sprite=%s size=%g,%g color=%g,%g,%g,%g layer=%d order=%d flip=%d clip=%d:%g,%g,%g,%g",
                          s->sprite ? s->sprite->path.c_str() : "-", s->size.x, s->size.y, s->color.r, s->color.g,
                          s->color.b, s->color.a, static_cast<int>(s->sortingLayer.index), s->sortingOrder, s->flipX,
                          s->clipToWorldRect, s->worldClip.x, s->worldClip.y, s->worldClip.w, s->worldClip.h);
        if (auto* a = ComponentCast<SkeletonAnimation>(c))
            out += Format(" skeleton=%s loop=%d", a->currentAnimation().c_str(), a->loop());
        if (auto* p = ComponentCast<Item>(c))
            out += Format(
                " item type=%d color=%d next=%d effect=%d drag=%d sound=%d destroying=%d dropping=%d "
                "changing=%d pop=%g node=%d,%d board=%d path=%zu tweening=%d",
                static_cast<int>(p->type), p->color, static_cast<int>(p->next), static_cast<int>(p->effect), p->drag,
                p->nextSound, p->destroying, p->dropping, p->changing, p->popDelay, p->node ? p->node->i : -1,
                p->node ? p->node->j : -1, p->board ? 1 : 0, p->dropPath.size(), Tweens::IsTweening(p->gameObject()));
        out += "]";
    }
    out += "\n";
    for (const auto& child : go.children()) out += DescribePiece(*child, depth + 1);
    return out;
}

TEST_F(BoardTest, AReusedPieceIsTheNewPieceItReplaces) {
    struct Leaving {
        const char* what;
        // Puts the piece in that state; returns once it has gone (by itself or destroyed).
        std::function<void(Item&)> go;
    };
    const std::vector<Leaving> ways = {
        {"at rest", [](Item& p) { Object::Destroy(p.gameObject()); }},
        {"moving, lifted and animated",
         [](Item& p) {
             p.SetSortingOrder(1);
             p.transform().localScale = {1.4f, 0.7f, 1};
             Tweens::MoveLocal(p.gameObject(), {3, 3, 0}, 1.f);
             for (int k = 0; k < p.transform().childCount(); ++k)
                 BoardAnimation::Play(p.transform().GetChild(k)->gameObject(), "animation", true);
             Advance(0.2);
             Object::Destroy(p.gameObject());
         }},
        {"cut short while popping",
         [](Item& p) {
             p.Destroy(true);
             Advance(0.25);
             Object::Destroy(p.gameObject());
         }},
        {"popped to the end",
         [](Item& p) {
             Ref<GameObject> piece(p.gameObject());
             p.Destroy(true);
             EXPECT_TRUE(RunUntil([&] { return !piece; }, 5.0));
         }},
    };
    const std::vector<T> kinds = {T::COOKIE_1,
                                  T::COOKIE_4,
                                  T::COOKIE_2_COLUMN_BREAKER,
                                  T::COOKIE_3_ROW_BREAKER,
                                  T::COOKIE_5_BOMB_BREAKER,
                                  T::COOKIE_6_X_BREAKER,
                                  T::COOKIE_RAINBOW,
                                  T::MARSHMALLOW,
                                  T::GINGERBREAD_2,
                                  T::CHOCOLATE_1_LAYER,
                                  T::ROCK_CANDY_3,
                                  T::COLLECTIBLE_1};
    for (T kind : kinds) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.what) + ", kind " + std::to_string(static_cast<int>(kind)));
            SetUp();  // each case on a board of its own, with an empty pool
            TemplatePool::Clear();
            ASSERT_NE(Play("nine"), nullptr);
            board->lockSwap = true;  // no hint moves the pieces meanwhile
            const Prefab* prefab = Templates::Load(Configure::ItemPrefab(kind));
            ASSERT_NE(prefab, nullptr);
            ASSERT_EQ(TemplatePool::KeptCount(prefab), 0);
            Node* n = board->GetNode(4, 4);
            Item* fresh = n->InstantiateItem(kind);
            ASSERT_NE(fresh, nullptr);
            GameObject* object = fresh->gameObject();
            const std::string made = DescribePiece(*object);
            Tick();
            const std::string started = DescribePiece(*object);

            way.go(*fresh);
            Tick();
            ASSERT_EQ(TemplatePool::KeptCount(prefab), 1);
            Item* again = n->InstantiateItem(kind);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->gameObject(), object) << "the kept piece is used again";
            EXPECT_EQ(n->item.get(), again);
            EXPECT_EQ(DescribePiece(*again->gameObject()), made);
            Tick();
            EXPECT_EQ(DescribePiece(*again->gameObject()), started);
        }
    }
}

// The next game's first board is made of the pieces the last one left, whatever they were doing:
// it must be the board a game with nothing kept makes.
TEST_F(BoardTest, ABoardMadeOfTheLastGamesPiecesIsTheBoardANewGameMakes) {
    struct Case {
        const char* fixture;
        std::function<void()> leave;  // how the last game ends
    };
    const std::vector<Case> cases = {
        {"column_blast",
         [] {
             FingerSwap(3, 2, SWAP_DIRECTION::BOTTOM);
             Advance(0.15);  // the blast under way, pieces popping and falling
         }},
        {"all_specials", [] {}},  // at rest
    };
    const std::vector<T> kinds = {T::COOKIE_1, T::COOKIE_2, T::COOKIE_3, T::COOKIE_4, T::COOKIE_5};
    auto kept = [&] {
        int n = 0;
        for (T kind : kinds) n += TemplatePool::KeptCount(Templates::Load(Configure::ItemPrefab(kind)));
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        SetUp();
        TemplatePool::Clear();
        ASSERT_NE(Play(c.fixture), nullptr);
        const std::string fresh = DescribePiece(*board->gameObject());
        c.leave();

        SetUp();
        const int keptBefore = kept();
        EXPECT_GT(keptBefore, 20) << "the last board's pieces are kept";
        ASSERT_NE(Play(c.fixture), nullptr);
        EXPECT_LT(kept(), keptBefore) << "and taken";
        EXPECT_EQ(DescribePiece(*board->gameObject()), fresh);
    }
}

// Cells, floors, their borders and the obstacle layers are kept too, and the next board may use
// them in other places and roles (a floor that had a border on one board has none on the next):
// it must be the board a game with nothing kept makes.
TEST_F(BoardTest, ABoardMadeOfTheLastGamesCellsAndLayersIsTheBoardANewGameMakes) {
    struct Case {
        const char* last;  // the game whose board is left
        const char* next;
    };
    const std::vector<Case> cases = {
        {"hole", "island"},
        {"island", "hole"},
        {"waffles", "cage_in_line"},
        {"cage_in_line", "waffles"},
        {"collectibles", "pass_through"},
        {"pass_through", "collectibles"},
    };
    const Prefab* cellTemplate = Templates::Load(Configure::NodePrefab());
    ASSERT_NE(cellTemplate, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " then " + c.next);
        SetUp();
        TemplatePool::Clear();
        ASSERT_NE(Play(c.next), nullptr);
        const std::string fresh = DescribePiece(*board->gameObject());

        SetUp();
        TemplatePool::Clear();
        ASSERT_NE(Play(c.last), nullptr);
        // The last game ends mid-turn, its pieces popping and falling through the layers.
        board->lockSwap = true;
        for (Node* n : board->nodes)
            if (n && n->i == 2 && n->item) n->item->Destroy(true);
        Advance(0.15);
        SetUp();
        const int cellsKept = TemplatePool::KeptCount(cellTemplate);
        EXPECT_GT(cellsKept, 0) << "the last board's cells are kept";
        ASSERT_NE(Play(c.next), nullptr);
        EXPECT_LT(TemplatePool::KeptCount(cellTemplate), cellsKept) << "and taken";
        EXPECT_EQ(DescribePiece(*board->gameObject()), fresh);
    }
}

}  // namespace
}  // namespace pondara::test
