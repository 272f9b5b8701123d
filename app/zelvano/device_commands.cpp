/*
 * Adds driver commands that report how the picture is turned and what the speaker and the
 * vibration motor were asked for. The orientation is worked out afresh from objects in the current
 * scene. Sounds and vibrations come from lists the headless platform records; a mark per command
 * remembers how far earlier calls have read, so an entry is reported once. Asking therefore
 * changes the next answer, but leaves the lists alone.
 */
#include "app/zelvano/device_commands.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/zelvano/driver.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "platform/headless/headless_platform.h"
#include "settings/orientacion.h"
#include "slots/slot_c.h"

namespace zel {
namespace {

// Null both when no such object is found and when it lacks the component, so callers need one test
// for either case.
template <class T>
T* component_on(World& world, const char* name) {
    GameObject* o = world.find(name);
    return o ? o->get<T>() : nullptr;
}

// The slot screen's layout (only it turns sideways), then which way the picture is turned: upright,
// upside-down, or on its side as the accelerometer put it (left: the device's top to the left).
std::string orientation(World& world) {
    const SLOT_C* slot = component_on<SLOT_C>(world, "SLOTS");
    // A scene without the slot screen counts as portrait.
    const std::string layout = slot && !slot->POSICION_VERTICAL ? "landscape" : "portrait";
    if (const ORIENTACION* handler = component_on<ORIENTACION>(world, "accelerometro")) {
        switch (handler->POSICION_H) {
            case 180:
                return layout + " upside-down";
            case 90:
                return layout + " left";
            case -90:
                return layout + " right";
            // Any angle other than 180, 90 and -90 reads as upright, 0 included.
            default:
                return layout + " upright";
        }
    }
    // A scene without the handler never turns; a camera of negative size shows it upside down.
    const Camera* camera = world.main_camera();
    return layout + (camera && camera->size < 0 ? " upside-down" : " upright");
}

// Two decimals keep answers comparable as text: 1 gives "1.00" and 0.25 gives "0.25". Output
// beyond 15 characters is cut, not overrun.
std::string fixed2(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// Player 0 is the music and any other number the ambience. An effect is named by its clip number
// alone, and its player is left out.
std::string describe(const AudioEvent& e) {
    const std::string player = e.player == 0 ? "music" : "ambience";
    switch (e.kind) {
        case AudioEvent::Kind::Effect:
            return "effect " + std::to_string(e.clip) + " volume " + fixed2(e.volume) + " pitch " +
                   fixed2(e.pitch);
        case AudioEvent::Kind::Music:
            return player + " track " + std::to_string(e.clip) + " volume " + fixed2(e.volume) +
                   (e.loop ? " loop" : " once");
        case AudioEvent::Kind::Stop:
            return player + " stop";
    }
    // Reached just for a kind outside the three above; the switch has no default, so this gives
    // that path a value.
    return "";
}

}  // namespace

void add_device_commands(Driver& driver, HeadlessPlatform& platform) {
    driver.add_command("orientation", "",
                       "portrait or landscape, then upright, upside-down, left or right (the top that way)",
                       [&platform](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("orientation", "takes no arguments");
                           return orientation(platform.world());
                       });
    // How many of the recorded vibrations earlier calls have answered.
    auto reported = std::make_shared<std::size_t>(0);
    // The mark is shared through a pointer because the handler is stored as a std::function, which
    // may copy it: all copies then advance the same number. A plain captured value could not be
    // changed in this lambda either.
    driver.add_command("vibrations", "",
                       "vibrations since the last call: count, lengths in ms ('4 50,20,20,20' or '0')",
                       [&platform, reported](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("vibrations", "takes no arguments");
                           const std::vector<int>& all = platform.vibrations();
                           std::string lengths;
                           // With a mark of 4 and recorded lengths 50, 20, 20, 20, 30, this reads
                           // the last entry and the answer is "1 30".
                           for (std::size_t i = *reported; i < all.size(); ++i) {
                               if (!lengths.empty()) lengths += ',';
                               lengths += std::to_string(all[i]);
                           }
                           // Counted before the mark moves, or it would come out as 0. The list
                           // must only grow between calls, since this unsigned difference would
                           // wrap if it shrank.
                           const std::size_t count = all.size() - *reported;
                           *reported = all.size();
                           return std::to_string(count) + (count ? " " + lengths : "");
                       });
    // A separate mark, so that reading the vibrations does not use up the sounds.
    auto heard = std::make_shared<std::size_t>(0);
    driver.add_command("sounds", "",
                       "what the speaker was asked since the last call: count, then each effect (number, "
                       "volume, pitch) or music change, ';' between ('2 effect 3 volume 1.00 pitch 1.00; "
                       "music track 0 volume 0.25 loop' or '0')",
                       [&platform, heard](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("sounds", "takes no arguments");
                           const std::vector<AudioEvent>& all = platform.audio().events;
                           std::string list;
                           for (std::size_t i = *heard; i < all.size(); ++i) {
                               if (!list.empty()) list += "; ";
                               list += describe(all[i]);
                           }
                           // Same order as for the vibrations: count first, then move the mark to
                           // the end.
                           const std::size_t count = all.size() - *heard;
                           *heard = all.size();
                           return std::to_string(count) + (count ? " " + list : "");
                       });
}

}  // namespace zel
