/*
 * Plays named states, each a set of tweens, from controllers shared by name across the process.
 * FindController serves a registered controller or parses one from JSON, and ParseController turns
 * that data into closures that start tweens. Play, also used by triggers and by the default state,
 * goes through Enter, which ends the old state's tweens before it starts the new ones. Update then
 * watches the state's duration and moves on to the next state, if it names one.
 */
#include "platform/animator.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace pondara {

namespace {
// FindController hands out pointers into this map. They stay valid while other names are added,
// since std::map does not move its entries, but not past ClearControllers.
std::map<std::string, AnimatorController>& Controllers() {
    static std::map<std::string, AnimatorController> controllers;
    return controllers;
}
// Names already looked for in the data and not found (or not valid): asked once.
std::set<std::string>& Missing() {
    static std::set<std::string> missing;
    return missing;
}

using Motion = std::function<void(GameObject&, const std::string&)>;

// Turns one motion into a closure that holds the parsed values by copy, so it outlives the JSON. A
// field of the wrong type throws here and is caught in ParseController.
bool ParseMotion(const nlohmann::json& m, Motion* out, std::string* error) {
    if (!m.is_object() || !m.contains("tween") || !m["tween"].is_string()) {
        *error = "a motion needs a \"tween\" name";
        return false;
    }
    std::string kind = m["tween"].get<std::string>();
    float time = m.value("time", 0.f);
    // Written as a negated comparison so that NaN would be refused as well.
    if (!(time >= 0)) {
        *error = "a motion's \"time\" must not be negative";
        return false;
    }
    Ease ease = EaseFromName(m.value("ease", std::string("OutQuad")));
    if (kind == "scale") {
        // Without "from" the tween sets out from whatever scale the object has when the state is
        // entered; with it, the object jumps there first.
        bool hasFrom = m.contains("from");
        Vec3 from = JsonVec3(m.value("from", nlohmann::json()), {1, 1, 1});
        Vec3 to = JsonVec3(m.value("to", nlohmann::json()), {1, 1, 1});
        *out = [=](GameObject& go, const std::string& id) {
            if (hasFrom) go.transform().localScale = from;
            Tweens::Scale(&go, to, time).SetEase(ease).SetId(id);
        };
        return true;
    }
    if (kind == "punchScale") {
        Vec3 by = JsonVec3(m.value("by", nlohmann::json()), {0, 0, 0});
        int vibrato = m.value("vibrato", 10);
        float elasticity = m.value("elasticity", 1.f);
        *out = [=](GameObject& go, const std::string& id) {
            Tweens::PunchScale(&go, by, time, vibrato, elasticity).SetId(id);
        };
        return true;
    }
    *error = "unknown tween \"" + kind + "\"";
    return false;
}
}  // namespace

void Animator::RegisterController(const std::string& name, AnimatorController c) {
    Controllers()[name] = std::move(c);
    // FindController marks a name as missing before it reads the file; a successful load takes the
    // mark off again here.
    Missing().erase(name);
}

void Animator::ClearControllers() {
    Controllers().clear();
    // Forgetting the misses too lets a name that failed before be looked up in the data again.
    Missing().clear();
}

bool Animator::ParseController(const nlohmann::json& data, AnimatorController* out, std::string* error) {
    try {
        if (!data.is_object() || !data.contains("states") || !data["states"].is_object()) {
            *error = "a controller needs \"states\"";
            return false;
        }
        // Built aside and moved to `out` only after every check has passed, so a failed parse
        // leaves the caller's controller untouched.
        AnimatorController c;
        for (const auto& [name, s] : data["states"].items()) {
            AnimatorState state;
            state.duration = s.value("duration", 0.f);
            state.next = s.value("next", std::string());
            state.completeWhenLeft = s.value("completeWhenLeft", false);
            std::vector<Motion> motions;
            const nlohmann::json motionList = s.value("motion", nlohmann::json::array());
            for (const auto& m : motionList) {
                Motion motion;
                if (!ParseMotion(m, &motion, error)) {
                    *error = "state \"" + name + "\": " + *error;
                    return false;
                }
                motions.push_back(std::move(motion));
            }
            // A state without motions keeps an empty `enter`, which Enter tests before calling.
            // Otherwise the motions start in list order under one id, so they run together and a
            // single Kill ends them all.
            if (!motions.empty())
                state.enter = [motions](GameObject& go, const std::string& id) {
                    for (const Motion& m : motions) m(go, id);
                };
            c.states[name] = std::move(state);
        }
        c.defaultState = data.value("defaultState", std::string());
        if (!c.defaultState.empty() && !c.states.count(c.defaultState)) {
            *error = "the default state \"" + c.defaultState + "\" is not one of the states";
            return false;
        }
        // Held in a named value because items() only refers to the object it walks; a temporary
        // would be gone before the loop ran.
        const nlohmann::json triggers = data.value("triggers", nlohmann::json::object());
        for (const auto& [trigger, state] : triggers.items()) {
            std::string target = state.get<std::string>();
            if (!c.states.count(target)) {
                *error = "trigger \"" + trigger + "\" leads to no state \"" + target + "\"";
                return false;
            }
            c.triggers[trigger] = target;
        }
        // Checked only after all states are read, since a state may lead on to one that comes
        // later in the data.
        for (const auto& [name, state] : c.states)
            if (!state.next.empty() && !c.states.count(state.next)) {
                *error = "state \"" + name + "\" leads on to no state \"" + state.next + "\"";
                return false;
            }
        *out = std::move(c);
        return true;
    } catch (const nlohmann::json::exception& e) {
        *error = e.what();
        return false;
    }
}

const AnimatorController* Animator::FindController(const std::string& name) {
    auto it = Controllers().find(name);
    if (it != Controllers().end()) return &it->second;
    if (name.empty() || Missing().count(name)) return nullptr;
    // Marked before the read, so that a missing file, broken JSON and an invalid controller each
    // log once and are not tried on every later call.
    Missing().insert(name);
    std::string path = "Animations/" + name + ".json";
    auto text = Resources::LoadText(path);
    if (!text) {
        Debug::LogError(Format("Animator: no controller \"%s\" (%s)", name.c_str(), path.c_str()));
        return nullptr;
    }
    // The last argument turns exceptions off: broken text gives a discarded value, and `error`
    // keeps its initial "not JSON".
    auto data = nlohmann::json::parse(*text, nullptr, false);
    AnimatorController c;
    std::string error = "not JSON";
    if (data.is_discarded() || !ParseController(data, &c, &error)) {
        Debug::LogError(Format("Animator: %s: %s", path.c_str(), error.c_str()));
        return nullptr;
    }
    RegisterController(name, std::move(c));
    return &Controllers()[name];
}

// The object's address keeps the id apart from those of other live animators, so Kill reaches only
// this one's tweens.
std::string Animator::TweenId() const { return Format("animator-%p", static_cast<const void*>(this)); }

void Animator::Enter(const std::string& name, const AnimatorState& s) {
    // The state being left decides whether its tweens jump to their end. On the first entry there
    // is normally no old state, and this stays false.
    bool completeOld = false;
    if (const AnimatorController* c = FindController(controller)) {
        auto old = c->states.find(current_);
        completeOld = old != c->states.end() && old->second.completeWhenLeft;
    }
    // Must come before `enter`, because the new tweens carry the same id and would be killed with
    // the old. If a punch is entered again halfway and its state has completeWhenLeft, the scale
    // settles first, so the second punch does not build on a half-grown size.
    Tweens::Kill(TweenId(), completeOld);
    current_ = name;
    enteredAt_ = Time::timeAsDouble();
    finished_ = false;
    if (s.enter) s.enter(*gameObject(), TweenId());
}

// OnEnable, Start and Load all call this, and the first that finds a controller with a default
// state wins. Later calls return at once, so enabling the object again does not restart its state.
void Animator::EnterDefault() {
    if (!current_.empty()) return;
    const AnimatorController* c = FindController(controller);
    if (c && !c->defaultState.empty()) Play(c->defaultState);
}

// Playing the state it is already in restarts that state from the beginning.
void Animator::Play(const std::string& state) {
    const AnimatorController* c = FindController(controller);
    if (!c) {
        Debug::LogError(Format("Animator on %s: no controller \"%s\"", gameObject()->name.c_str(), controller.c_str()));
        return;
    }
    auto it = c->states.find(state);
    if (it == c->states.end()) {
        Debug::LogError(Format("Animator on %s: no state \"%s\"", gameObject()->name.c_str(), state.c_str()));
        return;
    }
    Enter(state, it->second);
}

// The current state is not consulted: a trigger leads to the same state from anywhere.
void Animator::SetTrigger(const std::string& trigger) {
    const AnimatorController* c = FindController(controller);
    if (!c) return;
    auto it = c->triggers.find(trigger);
    if (it == c->triggers.end()) return;
    Play(it->second);
}

float Animator::stateTime() const { return static_cast<float>(Time::timeAsDouble() - enteredAt_); }
// False before the first state is entered, as `finished_` starts out true.
bool Animator::isPlaying() const { return !finished_; }

void Animator::OnEnable() { EnterDefault(); }
void Animator::Start() { EnterDefault(); }

void Animator::Update() {
    if (finished_) return;
    const AnimatorController* c = FindController(controller);
    if (!c) return;
    auto it = c->states.find(current_);
    if (it == c->states.end()) return;
    // The small tolerance absorbs rounding: with a duration of 0.35, a time of 0.3499995 already
    // counts as finished.
    if (stateTime() + 1e-6 < it->second.duration) return;
    finished_ = true;
    // The motion is over: its last frame may not have been applied yet this frame.
    Tweens::Kill(TweenId(), true);
    // Enter clears `finished_` again, so this has to follow the lines that set it. At most one
    // state is passed per Update, even when the next has no duration.
    if (!it->second.next.empty()) Play(it->second.next);
}

void Animator::Load(const nlohmann::json& params) {
    // Data without a "controller" keeps the name given at construction.
    controller = params.value("controller", controller);
    // A template's animator is enabled before its data arrives.
    if (isActiveAndEnabled()) EnterDefault();
}

}  // namespace pondara
