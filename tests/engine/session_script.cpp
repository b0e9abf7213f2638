// Plays an action script through the session, as the desktop's model plays
// it, for the parity table that plays the same script through the page.
//
// Usage: session_script SCRIPT.json PICTURE.rgba
// SCRIPT: a list of steps, each a list: ["type", FIELD, TEXT], ["start"],
// ["action", ID] (an action of the table, as its button or key does it),
// ["ticks", N]. Writes the picture's pixels as RGBA to PICTURE and prints,
// as JSON, the caption, the picture's description, the fields' texts by
// object name and the first line of the latest error box.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "rotaxis/engine/session.h"

using namespace rotaxis;

namespace {

// A front end asks for a waiting replay once the events at hand are handled.
void AfterEvents(Session& session, FaultReport& shown) {
    if (!session.ReplayPending()) return;
    const FaultReport replay = session.ReplayIfPending();
    if (replay.failed) shown = replay;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: session_script SCRIPT.json PICTURE.rgba\n";
        return 64;
    }
    std::ifstream in(argv[1]);
    const nlohmann::json script = nlohmann::json::parse(in);
    Session session;
    FaultReport shown;  // the latest error box
    for (const nlohmann::json& step : script) {
        const std::string verb = step.at(0);
        FaultReport fault;
        if (verb == "type") {
            const std::optional<Field> field = FieldNamed(step.at(1).get<std::string>());
            if (!field) return 65;
            session.SetField(*field, step.at(2).get<std::string>());
        } else if (verb == "start") {
            fault = session.Start();
        } else if (verb == "action") {
            if (!session.Trigger(step.at(1).get<std::string>(), &fault)) return 65;
        } else if (verb == "ticks") {
            // The page closes each error box before the next step.
            for (int i = 0, n = step.at(1).get<int>(); i < n; ++i) {
                const FaultReport ticked = session.Tick();
                if (ticked.failed) fault = ticked;
            }
        } else {
            return 65;
        }
        if (fault.failed) shown = fault;
        AfterEvents(session, shown);
    }

    const Picture& picture = session.View().Image;
    std::vector<char> rgba;
    for (int32_t r = 0; r < picture.Height(); ++r) {
        const uint8_t* from = picture.Row(r);
        for (int32_t c = 0; c < picture.Width(); ++c, from += 3)
            rgba.insert(rgba.end(), {static_cast<char>(from[2]), static_cast<char>(from[1]),
                                     static_cast<char>(from[0]), static_cast<char>(255)});
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(rgba.data(), static_cast<std::streamsize>(rgba.size()));
    if (!out) return 74;

    nlohmann::json result;
    result["caption"] = session.Caption();
    result["description"] = session.PictureDescription();
    for (const EditField& field : kEditFields) result["texts"][field.name] = session.Text(field.field);
    result["error"] = shown.failed ? ErrorBoxText(shown.message) : std::string();
    std::cout << result.dump() << '\n';
    return std::cout ? 0 : 74;
}
