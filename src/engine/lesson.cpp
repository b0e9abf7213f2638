/*
 * Writes a lesson as JSON and reads one back, checking it before it is given out. ReadLesson works
 * from the outside in: size, encoding and stray control characters, then the JSON syntax, numbers
 * and repeated keys, then the format, and last each key's value. The first problem ends the
 * reading and comes back as a sentence. LessonJson writes the keys in the order the lesson was
 * read with, followed by the others in the order of kKeys. The tables of names serve both
 * directions.
 */
#include "rotaxis/engine/lesson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rotaxis/engine/number_format.h"
#include "rotaxis/engine/practice.h"
#include "rotaxis/engine/text.h"

namespace rotaxis {

namespace {

// The enumerator's value is the index in this table and in the two below, so the names must stand
// in the enumerators' order. They are also what lesson files contain: changing one makes existing
// files unreadable.
const std::array<std::string_view, 3> kProjectionNames{"parallel", "central", "spherical"};
const std::array<std::string_view, 2> kAxisMethodNames{"classic", "atan2"};
const std::array<std::string_view, 2> kPaletteNames{"program", "colourblind"};
// The keys as a new lesson writes them, in the order a teacher reads them.
const std::array<std::string_view, 16> kKeys{"format",      "description",  "fields",     "speed",     "projection",
                                             "eyeDistance", "axisMethod",   "checkAngle", "lineWidth", "palette",
                                             "labels",      "cornerLabels", "trace",      "turnedBox", "strictInput",
                                             "practice"};

// The caller tells success from failure by the problem text, which is empty after a successful
// reading. The lesson beside a problem holds only defaults.
LessonReading Problem(std::string problem) { return {Lesson{}, std::move(problem)}; }

// The kind that a JSON text names; none for anything else.
template <typename Kind>
std::optional<Kind> KindIn(const nlohmann::json& value, std::optional<Kind> (*named)(std::string_view)) {
    // The type is tested first because get_ref throws for a value that is not a string.
    return value.is_string() ? named(value.get_ref<const std::string&>()) : std::nullopt;
}

// Accepts 3 and 3.0 alike and refuses 3.5. The type test comes first, since get<double> throws for
// a text or an object.
bool IsWholeNumber(const nlohmann::json& value) {
    return value.is_number() && value.get<double>() == std::floor(value.get<double>());
}

// What the parser says went wrong, without its exception's name, its line
// and column (the byte is given instead) and the text it last read, which
// may be long.
std::string ParseProblem(const nlohmann::json::parse_error& error) {
    std::string_view reason = error.what();
    // The library's message begins with its exception's name and the position, up to the first
    // colon followed by a space. Without such a colon the message stays whole.
    if (const size_t colon = reason.find(": "); colon != std::string_view::npos) reason.remove_prefix(colon + 2);
    // When nothing was read last, find returns npos and substr keeps the whole reason.
    reason = reason.substr(0, reason.find("; last read"));
    return "the file is not JSON: " + std::string(reason) + " at byte " + std::to_string(error.byte);
}

// A key as the file wrote it, whole and escaped as JSON escapes it: a NUL or
// another control character in it shows instead of ending the message.
std::string Quoted(const std::string& key) { return nlohmann::json(key).dump(); }

// The first DEL or C1 control character (U+0080 to U+009F) written raw, which
// JSON lets through where it refuses the C0 ones: the byte where it begins
// and its code, or none.
std::optional<std::pair<size_t, unsigned>> RawControlCharacter(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == 0x7F) return std::pair{i, 0x7Fu};
        // In UTF-8 U+0080 to U+009F are C2 followed by the code itself, so C2 85 gives 0x85. C2
        // A0, a no-break space, lies outside the range and passes.
        if (byte == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return std::pair{i, static_cast<unsigned>(next)};
        }
    }
    return std::nullopt;
}

// The first number written in the JSON text that the command line would not
// read as a finite number: one so small that it reads as 0, which the parser
// takes as 0 where --angle refuses it. Called on text already parsed, whose
// numbers are well formed.
std::optional<std::string> NumberReadAsNone(std::string_view json) {
    // Digits inside a string are text and not numbers, so the scan has to know whether it is in
    // one.
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character; otherwise the quote in \" would seem to end
                // the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // A number that runs to the end of the text makes find_first_not_of return npos, which
            // min cuts to the size.
            const size_t end = std::min(json.find_first_not_of("0123456789+-.eE", i), json.size());
            const std::string_view number = json.substr(i, end - i);
            // 1e-400 is such a number: too small for a double, it would become 0 without a word.
            if (!ReadFiniteNumber(number)) return std::string(number);
            // The loop's own step then lands on the first character after the number.
            i = end - 1;
        }
    }
    return std::nullopt;
}

}  // namespace

// An empty result means that the size is allowed, and exactly kLargestLesson bytes still are.
// ReadLesson draws the same limit.
std::string LessonSizeProblem(size_t size) {
    if (size <= kLargestLesson) return {};
    return "the lesson would take " + std::to_string(size) + " bytes, more than the 1 MB (" +
           std::to_string(kLargestLesson) + " bytes) that a lesson file may hold";
}

std::string AboutLesson(const std::string& description) {
    return description.empty() ? "This lesson has no description." : description;
}

std::string ProjectionName(rotaxis::Projection kind) {
    return std::string(kProjectionNames[static_cast<size_t>(kind)]);
}

std::string AxisMethodName(rotaxis::AxisMethod method) {
    return std::string(kAxisMethodNames[static_cast<size_t>(method)]);
}

std::optional<rotaxis::Projection> ProjectionNamed(std::string_view name) {
    return KindNamed<rotaxis::Projection>(kProjectionNames, name);
}

std::optional<rotaxis::AxisMethod> AxisMethodNamed(std::string_view name) {
    return KindNamed<rotaxis::AxisMethod>(kAxisMethodNames, name);
}

std::string PaletteName(PresentationLook::Palette palette) {
    return std::string(kPaletteNames[static_cast<size_t>(palette)]);
}

std::optional<PresentationLook::Palette> PaletteNamed(std::string_view name) {
    return KindNamed<PresentationLook::Palette>(kPaletteNames, name);
}

std::string LessonJson(const Lesson& lesson) {
    // ordered_json keeps the order of insertion, so the fields stay in the table's order; plain
    // json would sort them by name.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // Fields that are not input are left out, because ReadLesson would refuse them as unknown.
    for (const EditField& field : kEditFields)
        if (IsInputField(field.field)) fields[field.name] = lesson.texts[static_cast<size_t>(field.field)];
    // A key without a line of its own falls through to the practice settings at the end, so a key
    // added to kKeys needs one here.
    const auto value = [&](std::string_view key) -> nlohmann::ordered_json {
        if (key == "format") return kLessonFormat;
        if (key == "description") return lesson.description;
        if (key == "fields") return fields;
        if (key == "speed") return lesson.speed;
        if (key == "projection") return ProjectionName(lesson.projection);
        if (key == "eyeDistance") return lesson.eyeDistance;
        if (key == "axisMethod") return AxisMethodName(lesson.axisMethod);
        if (key == "checkAngle") return lesson.checkAngle;
        if (key == "lineWidth") return lesson.presentation.lineWidth;
        if (key == "palette") return PaletteName(lesson.presentation.palette);
        if (key == "labels") return lesson.presentation.labels;
        if (key == "cornerLabels") return lesson.presentation.cornerLabels;
        if (key == "trace") return lesson.presentation.trace;
        if (key == "turnedBox") return lesson.presentation.turnedBox;
        if (key == "strictInput") return lesson.strictInput;
        // "practice", the last of kKeys.
        const PracticeSettings practice = lesson.practice.value_or(PracticeSettings{});
        return nlohmann::ordered_json{{"tasks", practice.tasks}, {"reveal", practice.reveal}};
    };
    nlohmann::ordered_json root;
    // Keys the file had come first and are written even when their value is empty or false. The
    // conditions in the next loop matter only for keys that are not in keyOrder.
    for (const std::string& key : lesson.keyOrder) root[key] = value(key);
    for (const std::string_view key : kKeys) {
        // A lesson that does not use them is written as before they were.
        if (key == "description" && lesson.description.empty()) continue;
        if (key == "strictInput" && !lesson.strictInput) continue;
        if (key == "practice" && !lesson.practice) continue;
        if (!root.contains(key)) root[std::string(key)] = value(key);
    }
    // Indents by four and leaves letters outside ASCII unescaped. With replace, bytes that are not
    // UTF-8 become U+FFFD, where the default would throw.
    return root.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

LessonReading ReadLesson(std::string_view file) {
    // Comes first, so that no later step has to go through an oversized text.
    if (file.size() > kLargestLesson) return Problem("the file is larger than 1 MB: it is not a lesson");
    // Editors may begin UTF-8 with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // The byte numbers in the messages count from after the mark.
    const std::string_view bytes = file.starts_with(kByteOrderMark) ? file.substr(3) : file;
    if (!IsUtf8(bytes)) return Problem("the file is not UTF-8 text");
    // The parser takes a NUL byte for the end of the text and skips a byte
    // order mark of its own: with either, what follows would pass unread.
    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        // Counts from 1, as the parser's own byte numbers do.
        return Problem("the file is not JSON: a NUL byte at byte " + std::to_string(nul + 1));
    }
    if (bytes.starts_with(kByteOrderMark)) return Problem("the file is not JSON: a second byte order mark");
    if (const auto control = RawControlCharacter(bytes)) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // The code is at most 0x9F, so two digits after 00 are enough: 0x85 gives 0085.
        const std::string code = {'0', '0', kHex[control->second >> 4], kHex[control->second & 15]};
        return Problem("the control character U+" + code + " at byte " + std::to_string(control->first + 1) +
                       " must be escaped to \\u" + code);
    }
    // The parser keeps the last of two equal keys; a lesson has each once.
    std::vector<std::set<std::string>> keysOfObjects;
    std::string repeatedKey;
    // The root's keys in the file's order; the parsed object sorts them.
    std::vector<std::string> rootKeys;
    const nlohmann::json::parser_callback_t noteKeys = [&](int, nlohmann::json::parse_event_t event,
                                                           nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) keysOfObjects.emplace_back();
        if (event == Event::object_end) keysOfObjects.pop_back();
        // With one object open, the key belongs to the outermost one. Keys inside "fields" or
        // "practice" find two sets and are not noted.
        if (event == Event::key && keysOfObjects.size() == 1) rootKeys.push_back(parsed.get<std::string>());
        // At a key event parsed holds the key's name, and insert reports false if the set already
        // has it. Only the first repetition is kept for the message.
        if (event == Event::key && !keysOfObjects.back().insert(parsed.get<std::string>()).second &&
            repeatedKey.empty()) {
            repeatedKey = parsed.get<std::string>();
        }
        // With false the parser would drop the value from the result.
        return true;
    };
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(bytes, noteKeys);
    } catch (const nlohmann::json::parse_error& error) {
        return Problem(ParseProblem(error));
    } catch (const nlohmann::json::out_of_range&) {
        // Reached by a number such as 1e999, which the parser refuses instead of making it
        // infinite.
        return Problem("the file is not JSON: a number is beyond the double range");
    }
    // Must follow the parsing, because NumberReadAsNone expects well-formed text.
    if (const std::optional<std::string> number = NumberReadAsNone(bytes)) {
        return Problem("the number " + *number + " is too small to be told from 0, as the command line refuses it");
    }
    // Reported only now, so a syntax error further on in the file takes precedence over a repeated
    // key.
    if (!repeatedKey.empty()) return Problem("the key " + Quoted(repeatedKey) + " appears twice in one object");
    if (!root.is_object()) return Problem("the file holds no JSON object");

    const auto format = root.find("format");
    // The test for end() has to come first, as the iterator must not be dereferenced then.
    if (format == root.end() || !IsWholeNumber(*format) || format->get<double>() < 1) {
        return Problem("\"format\" must be a whole number from 1");
    }
    // Compared as a double, since a file may give a format such as 1e300, which no int can hold.
    if (format->get<double>() > kLessonFormat) {
        return Problem("the lesson has format " + SignificantDigits(format->get<double>(), 6) +
                       ", newer than this program's " + std::to_string(kLessonFormat));
    }

    // The keys in the order of their names, so that a file with several
    // problems always gives the same one.
    Lesson lesson;
    for (const auto& [name, value] : root.items()) {
        if (name == "format") continue;
        if (name == "description") {
            if (!value.is_string()) return Problem("\"description\" must be a text");
            lesson.description = value.get<std::string>();
        } else if (name == "fields") {
            if (!value.is_object()) return Problem("\"fields\" must be an object of field names and texts");
            for (const auto& [fieldName, text] : value.items()) {
                const std::optional<Field> known = FieldNamed(fieldName);
                // A field that exists but is not for input gets the same message as a name that
                // does not exist.
                if (!known || !IsInputField(*known)) return Problem("unknown field " + Quoted(fieldName));
                if (!text.is_string()) return Problem("the field " + Quoted(fieldName) + " must be a text");
                // The text is stored as it stands, without asking whether it is a number. Fields
                // the file leaves out keep the text a new Lesson gives them.
                lesson.texts[static_cast<size_t>(*known)] = text.get<std::string>();
            }
        } else if (name == "speed") {
            // IsWholeNumber also makes sure that the value is a number at all; without it
            // get<double> could throw. After the range test the cast to int below is exact.
            if (!IsWholeNumber(value) || value.get<double>() < 1 || value.get<double>() > 10) {
                return Problem("\"speed\" must be a whole number from 1 to 10");
            }
            lesson.speed = static_cast<int>(value.get<double>());
        } else if (name == "projection") {
            const std::optional<rotaxis::Projection> kind = KindIn(value, ProjectionNamed);
            if (!kind) return Problem("\"projection\" must be \"parallel\", \"central\" or \"spherical\"");
            lesson.projection = *kind;
        } else if (name == "eyeDistance") {
            // A distance of exactly 1 is refused too.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || !(value.get<double>() > 1)) {
                return Problem("\"eyeDistance\" must be a finite number above 1");
            }
            lesson.eyeDistance = value.get<double>();
        } else if (name == "axisMethod") {
            const std::optional<rotaxis::AxisMethod> method = KindIn(value, AxisMethodNamed);
            if (!method) return Problem("\"axisMethod\" must be \"classic\" or \"atan2\"");
            lesson.axisMethod = *method;
        } else if (name == "checkAngle") {
            // Negative angles and those beyond a full turn are accepted; there is no range to keep
            // to.
            if (!value.is_number() || !std::isfinite(value.get<double>())) {
                return Problem("\"checkAngle\" must be a finite number of degrees");
            }
            lesson.checkAngle = value.get<double>();
        } else if (name == "lineWidth") {
            // The limits come from PresentationLook, but the message spells them out as 1 to 6.
            // Both have to change together.
            if (!IsWholeNumber(value) || value.get<double>() < PresentationLook::kThinnest ||
                value.get<double>() > PresentationLook::kThickest) {
                return Problem("\"lineWidth\" must be a whole number from 1 to 6");
            }
            lesson.presentation.lineWidth = static_cast<int>(value.get<double>());
        } else if (name == "palette") {
            const std::optional<PresentationLook::Palette> palette = KindIn(value, PaletteNamed);
            if (!palette) return Problem("\"palette\" must be \"program\" or \"colourblind\"");
            lesson.presentation.palette = *palette;
        } else if (name == "labels") {
            if (!value.is_boolean()) return Problem("\"labels\" must be true or false");
            lesson.presentation.labels = value.get<bool>();
        } else if (name == "cornerLabels") {
            if (!value.is_boolean()) return Problem("\"cornerLabels\" must be true or false");
            lesson.presentation.cornerLabels = value.get<bool>();
        } else if (name == "trace") {
            if (!value.is_boolean()) return Problem("\"trace\" must be true or false");
            lesson.presentation.trace = value.get<bool>();
        } else if (name == "turnedBox") {
            if (!value.is_boolean()) return Problem("\"turnedBox\" must be true or false");
            lesson.presentation.turnedBox = value.get<bool>();
        } else if (name == "strictInput") {
            if (!value.is_boolean()) return Problem("\"strictInput\" must be true or false");
            lesson.strictInput = value.get<bool>();
        } else if (name == "practice") {
            constexpr const char* kShape =
                "\"practice\" must be an object with \"tasks\", a list of task ids, and \"reveal\", true or false";
            if (!value.is_object()) return Problem(kShape);
            // An empty object is enough: it gives the default settings, and since practice is then
            // set, LessonJson writes the key again.
            PracticeSettings practice;
            for (const auto& [part, setting] : value.items()) {
                // A part with the wrong type fails this condition and ends in the same message as
                // an unknown part.
                if (part == "tasks" && setting.is_array()) {
                    for (const nlohmann::json& id : setting) {
                        if (!id.is_string()) return Problem(kShape);
                        if (!IsPracticeTaskId(id.get_ref<const std::string&>()))
                            return Problem("unknown practice task \"" + id.get<std::string>() + "\"");
                        // The ids keep the order of the file, and one listed twice is kept twice.
                        practice.tasks.push_back(id.get<std::string>());
                    }
                } else if (part == "reveal" && setting.is_boolean()) {
                    practice.reveal = setting.get<bool>();
                } else {
                    return Problem(kShape);
                }
            }
            lesson.practice = practice;
        } else {
            // Unknown keys are refused, not passed over. A file of a newer format was turned away
            // above, so its user reads about the format and not about a key.
            return Problem("unknown key " + Quoted(name));
        }
    }
    // By now each of these keys is known and appears once, as LessonJson needs when it goes
    // through them.
    lesson.keyOrder = rootKeys;
    return {lesson, {}};
}

}  // namespace rotaxis
