// The worksheet on paper: a PDF whose structure a small reader here checks
// (header, objects at the offsets the cross-reference table gives, stream
// lengths, trailer), whose text holds every task and, in the key only, the
// answers, on the paper asked for.
#include "rotaxis/engine/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "rotaxis/engine/command_line.h"
#include "rotaxis/engine/pdf_document.h"

using namespace rotaxis;

namespace {

// What the reader finds in a file.
struct ReadPdf {
    std::vector<std::string> pageBoxes;  // each page's /MediaBox
    std::vector<std::string> pageTexts;  // each page's text, lines joined by a blank
    std::vector<std::string> pageContents;
    int pictures = 0;
};

// Throws instead of returning npos, because callers add offsets to the result at once and would go
// on reading at a wrong place. GoogleTest reports the exception as a failure of the test.
size_t Find(const std::string& in, const std::string& what, size_t from = 0) {
    const size_t at = in.find(what, from);
    if (at == std::string::npos) throw std::runtime_error("no " + what);
    return at;
}

// The bytes of a RunLengthDecode stream.
std::string RunLengthDecoded(std::string_view data) {
    // A length byte n below 128 is followed by n + 1 literal bytes, one above 128 by a single byte
    // to repeat 257 - n times, and 128 ends the data. So 2 a b c gives "abc", and 253 x gives four
    // x.
    std::string out;
    for (size_t i = 0; i < data.size();) {
        const auto length = static_cast<unsigned char>(data[i++]);
        if (length == 128) return out;
        if (length < 128) {
            out.append(data.substr(i, length + 1u));
            // If the data stops inside a literal run, substr yields what is left, i passes the
            // end, and the throw after the loop reports the missing end mark.
            i += length + 1u;
        } else {
            out.append(257u - length, data.at(i++));
        }
    }
    throw std::runtime_error("run-length data without its end");
}

// The text shown by a content stream: each string of Tj, its bytes outside
// printable ASCII and every byte in Symbol (/F3) as '~'; one BT ... ET is a
// line, and lines are joined by a blank.
std::string TextOf(const std::string& content) {
    std::string text;
    bool symbol = false;
    for (size_t i = 0; i < content.size(); ++i) {
        // The font stays in force until the next one is chosen, so the flag outlives the string
        // and the BT ... ET block in which it was set.
        if (content.compare(i, 4, "/F3 ") == 0) symbol = true;
        if (content.compare(i, 4, "/F1 ") == 0 || content.compare(i, 4, "/F2 ") == 0) symbol = false;
        if (content.compare(i, 2, "BT") == 0 && !text.empty()) text += ' ';
        if (content[i] != '(') continue;
        // Consumes the string up to its closing parenthesis, so letters such as BT inside it are
        // not taken for operators. An escaped parenthesis does not end the string, because the
        // backslash branch steps over it.
        for (++i; content[i] != ')'; ++i) {
            int byte = static_cast<unsigned char>(content[i]);
            if (content[i] == '\\') {
                ++i;
                if (std::isdigit(static_cast<unsigned char>(content[i]))) {
                    // Three octal digits make one byte: \351 is 3 * 64 + 5 * 8 + 1 = 233, shown as
                    // '~'. The index moves on by 2 here and by 1 in the loop head. An escape with
                    // fewer digits would be misread.
                    byte = (content[i] - '0') * 64 + (content[i + 1] - '0') * 8 + (content[i + 2] - '0');
                    i += 2;
                } else {
                    byte = static_cast<unsigned char>(content[i]);
                }
            }
            // The whole chain of || is the condition of the ?:, so in Symbol even a byte that
            // looks like a letter becomes '~'.
            text += symbol || byte < 32 || byte > 126 ? '~' : static_cast<char>(byte);
        }
    }
    return text;
}

// Reads the file as a PDF reader would find its objects: through the
// trailer and the cross-reference table. Any fault fails the test.
ReadPdf Read(const std::string& file) {
    ReadPdf read;
    EXPECT_EQ(file.substr(0, 9), "%PDF-1.4\n");
    EXPECT_TRUE(file.ends_with("%%EOF\n"));
    const size_t startxref = file.rfind("startxref\n");
    // The last startxref counts, and the number after its 10 characters is the offset of the table
    // from the start of the file.
    const size_t xref = std::stoul(file.substr(startxref + 10));
    EXPECT_EQ(file.compare(xref, 5, "xref\n"), 0);
    // Skips "xref\n" and the "0 " that starts the section's header. The count includes entry 0,
    // the head of the free list, so the objects are numbered from 1 to count - 1.
    const size_t count = std::stoul(file.substr(xref + 7));
    const size_t entries = Find(file, "\n", xref + 5) + 1;
    EXPECT_EQ(file.substr(entries, 20), "0000000000 65535 f \n");
    std::map<int, std::string> objects;
    for (size_t n = 1; n < count; ++n) {
        // Entries are exactly 20 bytes long, so entry n is found by multiplication: ten digits of
        // offset, then the generation, the letter n and a two-byte line end. A line end of one
        // byte would shift all later entries.
        const std::string entry = file.substr(entries + 20 * n, 20);
        EXPECT_EQ(entry.substr(10), " 00000 n \n");
        const size_t offset = std::stoul(entry.substr(0, 10));
        const std::string head = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(file.substr(offset, head.size()), head) << "object " << n;
        const size_t body = offset + head.size();
        // A stream's /Length says where it ends.
        const size_t dictionaryEnd = file.find(">>", body);
        const size_t stream = file.find("stream\n", body);
        std::string whole;
        // A stream belongs to this object only if it begins before the next endobj; otherwise the
        // search has run on into a later object.
        if (stream != std::string::npos && stream < file.find("endobj", body)) {
            const size_t lengthAt = Find(file, "/Length ", body) + 8;
            const size_t length = std::stoul(file.substr(lengthAt));
            // The 7 skips "stream\n", and 18 is the length of the closing text. A /Length wrong by
            // a single byte makes the comparison fail.
            EXPECT_EQ(file.substr(stream + 7 + length, 18), "\nendstream\nendobj\n") << "object " << n;
            // Keeps the dictionary and the data but not endstream, so whatever follows "stream\n"
            // in the stored text is exactly the stream's data.
            whole = file.substr(body, stream + 7 + length - body);
        } else {
            whole = file.substr(body, Find(file, "\nendobj\n", body) - body);
        }
        EXPECT_NE(dictionaryEnd, std::string::npos);
        objects[static_cast<int>(n)] = whole;
    }
    const size_t trailer = Find(file, "trailer\n", xref);
    EXPECT_EQ(file.substr(trailer + 8, Find(file, "\n", trailer + 8) - trailer - 8),
              "<< /Size " + std::to_string(count) + " /Root 1 0 R >>");
    EXPECT_EQ(objects[1], "<< /Type /Catalog /Pages 2 0 R >>");
    // The pages, in the order of the page tree.
    const std::string& tree = objects[2];
    std::istringstream kids(tree.substr(Find(tree, "[") + 1, Find(tree, "]") - Find(tree, "[") - 1));
    // The list holds references such as "3 0 R": the loop head reads the two numbers, the body
    // takes the R, and the loop ends when no number follows.
    for (int page = 0, generation = 0; kids >> page >> generation;) {
        std::string reference;
        kids >> reference;
        const std::string& object = objects.at(page);
        const size_t box = Find(object, "/MediaBox [") + 11;
        read.pageBoxes.push_back(object.substr(box, Find(object, "]", box) - box));
        // stoi stops at the blank after the object number, so the generation and the R need no
        // parsing.
        const int contents = std::stoi(object.substr(Find(object, "/Contents ") + 10));
        const std::string& content = objects.at(contents);
        read.pageContents.push_back(content.substr(Find(content, "stream\n") + 7));
        read.pageTexts.push_back(TextOf(read.pageContents.back()));
        // Picks up the pictures by their names, which begin with /Im in the page's own object; the
        // number after the next blank is the picture's object.
        for (size_t at = object.find("/Im"); at != std::string::npos; at = object.find("/Im", at + 1)) {
            const int picture = std::stoi(object.substr(Find(object, " ", at) + 1));
            const std::string& image = objects.at(picture);
            const size_t columns = std::stoul(image.substr(Find(image, "/Width ") + 7));
            const size_t rows = std::stoul(image.substr(Find(image, "/Height ") + 8));
            EXPECT_NE(image.find("/Filter /RunLengthDecode"), std::string::npos);
            // Three bytes per pixel, one for each colour component, so a picture of 10 by 4 must
            // decode to 120 bytes.
            EXPECT_EQ(RunLengthDecoded(image.substr(Find(image, "stream\n") + 7)).size(), columns * rows * 3);
            ++read.pictures;
        }
    }
    EXPECT_EQ(tree.substr(Find(tree, "/Count ") + 7, std::to_string(read.pageBoxes.size()).size()),
              std::to_string(read.pageBoxes.size()));
    return read;
}

// Pages are joined by a blank just as TextOf joins lines, so a prompt broken over several lines of
// a page can still be found as one text.
std::string AllText(const ReadPdf& read) {
    std::string all;
    for (const std::string& text : read.pageTexts) all += text + ' ';
    return all;
}

// A text as the reader shows it: every character outside printable ASCII
// as '~'.
std::string AsShown(std::string_view utf8) {
    std::string shown;
    // A continuation byte, 10xxxxxx, adds nothing, so a character of several bytes gives one '~':
    // φ is CF 86 and counts once. This matches TextOf as long as the PDF writes such a character
    // as one byte.
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) shown += c;
        else if ((byte & 0xC0) != 0x80) shown += '~';
    }
    return shown;
}

// For lessons that yield a sheet: the result is dereferenced at once. Variant 0 is the default,
// and the same lesson with another variant gives the sheet of that variant.
PracticeSheet SheetOf(const Lesson& lesson, uint32_t variant = 0) { return *MakePracticeSheet(lesson, variant).sheet; }

}  // namespace

TEST(Worksheet, TheFileIsAWholePdfOnThePaperAsked) {
    struct Case {
        Paper paper;
        bool key;
        const char* mediaBox;
    };
    // Sizes in points of 1/72 inch: Letter is 8.5 * 72 = 612 by 11 * 72 = 792.
    const Case cases[] = {{Paper::A4, false, "0 0 595 842"},
                          {Paper::A4, true, "0 0 595 842"},
                          {Paper::Letter, false, "0 0 612 792"},
                          {Paper::Letter, true, "0 0 612 792"}};
    const Lesson lesson;
    for (const Case& c : cases) {
        const ReadPdf read = Read(WorksheetPdf(lesson, SheetOf(lesson), c.paper, c.key));
        // Stops here if no page was read, because the loops over the pages would then pass without
        // checking anything.
        ASSERT_FALSE(read.pageBoxes.empty());
        for (const std::string& box : read.pageBoxes) EXPECT_EQ(box, c.mediaBox);
        // The scene; in the key the 8 stages too.
        EXPECT_EQ(read.pictures, c.key ? 9 : 1);
        for (size_t page = 0; page < read.pageTexts.size(); ++page)
            EXPECT_NE(read.pageTexts[page].find("Page " + std::to_string(page + 1) + " of " +
                                                std::to_string(read.pageTexts.size())),
                      std::string::npos);
    }
}

TEST(Worksheet, EveryTaskIsAskedAndOnlyTheKeyAnswers) {
    Lesson lesson;
    // The line break is part of the test: both lines have to appear on the sheet.
    lesson.description = "Turning a box about the line PQ\nSecond line of the description";
    for (const uint32_t variant : {0u, 7u, VariantOfKey("Anna")}) {
        const PracticeSheet sheet = SheetOf(lesson, variant);
        const std::string worksheet = AllText(Read(WorksheetPdf(lesson, sheet, Paper::A4, false)));
        const std::string key = AllText(Read(WorksheetPdf(lesson, sheet, Paper::A4, true)));
        EXPECT_NE(worksheet.find("Turning a box about the line PQ"), std::string::npos);
        EXPECT_NE(worksheet.find("Second line of the description"), std::string::npos);
        for (const PracticeTask& task : sheet.tasks) {
            EXPECT_NE(worksheet.find(AsShown(task.prompt)), std::string::npos) << task.prompt;
            EXPECT_NE(key.find(AsShown(task.prompt)), std::string::npos) << task.prompt;
            // The cells are searched as they are, without AsShown, so they have to consist of
            // printable ASCII.
            for (const std::string& cell : AnswerCells(task)) EXPECT_NE(key.find(cell), std::string::npos) << cell;
        }
        // The answers have six decimals; nothing on the sheet has.
        EXPECT_FALSE(std::regex_search(worksheet, std::regex("[0-9]\\.[0-9]{6}")));
        // A sheet without any numbers would satisfy the check for decimals too; this makes sure
        // the given point is still printed.
        EXPECT_NE(worksheet.find("P = (" ), std::string::npos);
    }
}

TEST(Worksheet, AFailingAxisAsksWhichFactorFails) {
    Lesson lesson;
    // Giving Q the first coordinate of P is what makes a factor of the turn fail. The lesson must
    // still yield a sheet, whose key asks for that factor.
    lesson.texts[static_cast<size_t>(Field::Q1)] = lesson.texts[static_cast<size_t>(Field::P1)];
    const PracticeSheet sheet = SheetOf(lesson);
    const std::string key = AllText(Read(WorksheetPdf(lesson, sheet, Paper::Letter, true)));
    EXPECT_NE(key.find("first factor that cannot be formed"), std::string::npos);
}

TEST(Worksheet, PagesBreakBetweenTasks) {
    Lesson lesson;
    // Every task fills several pages; one task fits on one.
    EXPECT_GE(Read(WorksheetPdf(lesson, SheetOf(lesson), Paper::A4, false)).pageBoxes.size(), 3u);
    // Cuts the practice down to the single task d, so that the count of one page below is
    // meaningful.
    lesson.practice = PracticeSettings{{"d"}, true};
    EXPECT_EQ(Read(WorksheetPdf(lesson, SheetOf(lesson), Paper::Letter, false)).pageBoxes.size(), 1u);
    // A description of many lines pushes the tasks on, and is set whole.
    std::string description;
    for (int line = 0; line < 80; ++line) description += "Line " + std::to_string(line) + " of the description\n";
    lesson.description = description;
    const ReadPdf long_ = Read(WorksheetPdf(lesson, SheetOf(lesson), Paper::A4, false));
    EXPECT_GE(long_.pageBoxes.size(), 2u);
    EXPECT_NE(AllText(long_).find("Line 79 of the description"), std::string::npos);
}

// Every box and picture frame lies within the margins of its page: a grid
// that did not fit went on to the next page whole.
TEST(Worksheet, NothingCrossesTheMargins) {
    struct Case {
        Paper paper;
        double height;
    };
    // In points, like the page heights. On A4 a box must lie between 48 and 842 - 48 = 794, on
    // Letter between 48 and 744.
    const double margin = 48;
    Lesson lesson;
    lesson.description = "A description long enough to move the tasks down the page by a line or two, and more.";
    for (const Case& c : {Case{Paper::A4, 842}, Case{Paper::Letter, 792}}) {
        for (const bool key : {false, true}) {
            const ReadPdf read = Read(WorksheetPdf(lesson, SheetOf(lesson, 3), c.paper, key));
            int rectangles = 0;
            for (const std::string& content : read.pageContents) {
                std::istringstream words(content);
                // PDF writes operands before their operator, so the words already read are kept
                // for the moment when "re" turns up.
                std::vector<std::string> last;
                for (std::string word; words >> word;) {
                    if (word == "re" && last.size() >= 4) {
                        // The operands of re are x, y, width and height, which puts y third from
                        // the end and the height last. PDF's y grows upwards, so y is the lower
                        // edge and y + h the upper one, for a height that is not negative.
                        const double y = std::stod(last[last.size() - 3]), h = std::stod(last[last.size() - 1]);
                        EXPECT_GE(y, margin);
                        EXPECT_LE(y + h, c.height - margin);
                        ++rectangles;
                    }
                    last.push_back(word);
                }
            }
            // Guards against a pass in which no rectangle was recognised and the margins were
            // never compared.
            EXPECT_GT(rectangles, 100);
        }
    }
}

TEST(Worksheet, TheSameSheetGivesTheSameBytes) {
    const Lesson lesson;
    const PracticeSheet sheet = SheetOf(lesson, 12345);
    // A creation time or a random identifier in the file would break this equality. The next check
    // shows that the flag for the key does change the bytes.
    EXPECT_EQ(WorksheetPdf(lesson, sheet, Paper::A4, true), WorksheetPdf(lesson, sheet, Paper::A4, true));
    EXPECT_NE(WorksheetPdf(lesson, sheet, Paper::A4, true), WorksheetPdf(lesson, sheet, Paper::A4, false));
}

// Widths by Adobe's Helvetica metrics: H 722, e 556, l 222, o 556; φ in
// Symbol 521; a character neither font has is set as '?' (556).
TEST(PdfDocument, TextIsMeasuredByTheStandardMetrics) {
    struct Case {
        const char* text;
        PdfFont font;
        double width;
    };
    // The metrics are thousandths of the font size, so at size 10 the sum is divided by 100:
    // "Hello" is 2278 / 100 = 22.78 wide, and 24.45 in bold.
    const Case cases[] = {{"Hello", PdfFont::Helvetica, (722 + 556 + 222 + 222 + 556) / 100.0},
                          {"Hello", PdfFont::HelveticaBold, (722 + 556 + 278 + 278 + 611) / 100.0},
                          {"\u03c6", PdfFont::Helvetica, 5.21},
                          {"\u4e00", PdfFont::Helvetica, 5.56},
                          {"", PdfFont::Helvetica, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PdfTextWidth(c.text, c.font, 10), c.width) << c.text;
}

TEST(PdfDocument, RunLengthEncodingDecodesToTheBytes) {
    // The format allows at most 128 bytes in a run, so 300 equal bytes have to be split and 129
    // are one too many for a single run. The others cover empty data, a lone byte, a pair, and
    // literals before and after a repeat.
    const std::string cases[] = {"", "a", "ab", "aa", std::string(300, '\xff'), "abcabc" + std::string(5, 'x') + "y",
                                 std::string(129, 'q') + "r", [] {
                                     std::string varied;
                                     // Neighbours differ by 7 modulo 13 and so are never equal.
                                     // That leaves 1000 bytes without a repeat, too many for one
                                     // literal run.
                                     for (int i = 0; i < 1000; ++i) varied += static_cast<char>(i * 7 % 13);
                                     return varied;
                                 }()};
    for (const std::string& bytes : cases) EXPECT_EQ(RunLengthDecoded(RunLengthEncoded(bytes)), bytes);
    // At 128 bytes a run, 3000 equal bytes take 24 runs of two bytes each and the end mark, 49
    // bytes in all. The limit leaves a little room but fails an encoder that does not use repeats.
    EXPECT_LT(RunLengthEncoded(std::string(3000, '\xff')).size(), 60u);
}

TEST(PdfDocument, TextOutsideTheFontsIsWrittenSafely) {
    PdfDocument pdf;
    pdf.AddPage(100, 100);
    // Parentheses and backslash would end or alter a PDF string unless escaped. The reader shows é
    // and θ as '~', while the byte FF, which is not UTF-8, must come out as '?'. The blank after θ
    // must not be in Symbol, or it would show as '~' too.
    pdf.Text(10, 10, "(a\\b) \u00e9 \u03b8 \xff", PdfFont::Helvetica, 10);
    const ReadPdf read = Read(pdf.Bytes());
    EXPECT_EQ(read.pageTexts.at(0), "(a\\b) ~ ~ ?");
}

TEST(WorksheetCommandLine, OptionsGoWithTheWorksheet) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--worksheet", "w.pdf"}, ""},
        {{"--worksheet", "w.pdf", "--key", "--seed", "Anna", "--page", "letter", "--angle", "30"}, ""},
        {{"--worksheet", "w", "--tasks", "d,M"}, ""},
        {{"--worksheet", "w.pdf", "--description", "Homework 3"}, ""},
        {{"--key"}, "--key goes with --worksheet"},
        {{"--worksheet", "w.png"}, "'w.png' does not end in .pdf, the worksheet's format"},
        {{"--worksheet", "w.pdf", "--format", "json"}, "--format goes with --render, --matrices or --practice"},
        {{"--worksheet", "w.pdf", "--page", "a4", "--orientation", "portrait"},
         "--orientation goes with --page and --render FILE.pdf: a worksheet stands upright"},
        {{"--worksheet", "w.pdf", "--answers", "a.json"}, "--answers goes with --practice"},
        {{"--worksheet", "w.pdf", "--practice"}, "--worksheet and --practice cannot be combined"},
        {{"--worksheet", "w.pdf", "--key", "--no-reveal"}, "--key: this lesson does not reveal its answers"},
    };
    for (const Case& c : cases) {
        // The parser expects the program's name first, as in argv, so it is put before the
        // arguments of the case.
        std::vector<std::string> arguments{"rotaxis"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = ParseCommandLine(arguments);
        if (c.error.empty()) {
            EXPECT_EQ(line.action, CommandLine::Action::Worksheet) << line.error;
            // Parsing alone has to produce the sheet, before any file is written.
            EXPECT_TRUE(line.practiceSheet.has_value());
        } else {
            EXPECT_EQ(line.action, CommandLine::Action::Invalid);
            EXPECT_EQ(line.error, c.error);
        }
    }
}

// The final search goes through the raw bytes of the file and not through Read, so it spells the
// parentheses with the backslashes they carry in a PDF string.
TEST(WorksheetCommandLine, TheCommandLineWritesTheSheetOfItsSeedAndPaper) {
    const CommandLine line =
        ParseCommandLine(std::vector<std::string>{"rotaxis", "--worksheet", "w.pdf", "--seed", "Anna", "--page", "letter", "--key"});
    PracticeSheet anna = SheetOf(line.lesson, VariantOfKey("Anna"));
    // SheetOf is given only the number of the variant, so the name has to be set by hand for the
    // expected sheet to print it.
    anna.scene.studentKey = "Anna";
    EXPECT_EQ(WorksheetOutputOf(line), WorksheetPdf(line.lesson, anna, Paper::Letter, true));
    // The sheet says whose axis it is.
    EXPECT_NE(WorksheetOutputOf(line).find("(On the axis of Anna \\(variant " + std::to_string(VariantOfKey("Anna")) + "\\)"),
              std::string::npos);
}

TEST(WorksheetSession, TheSessionSavesThePracticeUnderWay) {
    Session session;
    // Taken before any practice is opened; the session must then give the sheet of variant 0, the
    // default of SheetOf.
    const Lesson lesson = session.CurrentLesson();
    EXPECT_EQ(SessionWorksheet(session, Paper::A4, false).pdf, WorksheetPdf(lesson, SheetOf(lesson), Paper::A4, false));
    // An ASSERT, because the lines below dereference the practice, which has to be open by then.
    ASSERT_EQ(session.OpenPractice("Anna"), "");
    EXPECT_EQ(SessionWorksheet(session, Paper::A4, true).pdf,
              WorksheetPdf(session.CurrentLesson(), session.Practice()->sheet, Paper::A4, true));
    // Were the variant 0, the practice under way could not be told from the default sheet of the
    // first check.
    EXPECT_NE(session.Practice()->sheet.scene.variant, 0u);
}
