/*
 * Registers a script command that finishes in two calls: the first presses at the object's screen
 * position and returns Running, the next lifts and returns Done. Static variables carry the press
 * between them, so only one touch can be in progress.
 */
#include "ui/touch_command.h"

#include <string>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/script_commands.h"

namespace pondara {

void RegisterTouchCommand() {
    ScriptCommands::Register("touch", [](ScriptCommandContext& ctx) -> CommandStatus {
        static int downLine = -1;
        static double downAt = -1;
        static Vec2 point;
        if (ctx.args.empty()) {
            ctx.error = "touch needs the name of an object";
            return CommandStatus::Failed;
        }
        // Names may hold spaces ("Level 1 Step 1/NextButton"): the words are the name.
        std::string name = ctx.args[0];
        for (size_t k = 1; k < ctx.args.size(); ++k) name += " " + ctx.args[k];
        // The start time is compared too, so that a later run of the same line presses again. The
        // lift reuses the stored point, even if the object has moved or gone.
        if (downLine == ctx.line && downAt == ctx.startedAt) {
            downLine = -1;
            Input::PointerUp(point);
            return CommandStatus::Done;
        }
        GameObject* go = GameObject::Find(name);
        Camera* camera = Camera::main();
        if (!go || !camera) {
            ctx.error = "touch: no active object named \"" + name + "\"";
            return CommandStatus::Failed;
        }
        point = camera->WorldToScreenPoint(go->transform().position());
        Input::PointerDown(point);
        downLine = ctx.line;
        downAt = ctx.startedAt;
        return CommandStatus::Running;
    });
}

}  // namespace pondara
