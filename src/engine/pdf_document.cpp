#include "rotaxis/engine/pdf_document.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "rotaxis/engine/number_format.h"

namespace rotaxis {

namespace {

// The advance widths, in thousandths of the font size, of the characters of
// WinAnsiEncoding from code 32 to 255 (0 where the encoding has none), and
// of the Symbol font's characters outside it. They are Adobe's standard
// metrics of the base 14 fonts, as URW's metric-compatible NimbusSans-Regular,
// NimbusSans-Bold and StandardSymbolsPS (Debian's fonts-urw-base35) give them
// in their AFM files, the glyphs named by Ghostscript's WinAnsiEncoding
// (gs_wan_e.ps) and Adobe's glyph list (gs_agl.ps).
constexpr std::array<uint16_t, 224> kHelveticaWidths{
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, 0,
    556, 0, 222, 556, 333, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,
    0, 222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500, 333, 944, 0, 500, 667,
    278, 333, 556, 556, 556, 556, 260, 556, 333, 737, 370, 556, 584, 333, 737, 333,
    400, 584, 333, 333, 333, 556, 537, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    667, 667, 667, 667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    556, 556, 556, 556, 556, 556, 889, 500, 556, 556, 556, 556, 278, 278, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 584, 611, 556, 556, 556, 556, 500, 556, 500,
};
constexpr std::array<uint16_t, 224> kHelveticaBoldWidths{
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584, 0,
    556, 0, 278, 556, 500, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,
    0, 278, 278, 500, 500, 350, 556, 1000, 333, 1000, 556, 333, 944, 0, 500, 667,
    278, 333, 556, 556, 556, 556, 280, 556, 333, 737, 370, 556, 584, 333, 737, 333,
    400, 584, 333, 333, 333, 611, 556, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    722, 722, 722, 722, 722, 722, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    556, 556, 556, 556, 556, 556, 889, 556, 556, 556, 556, 556, 278, 278, 278, 278,
    611, 611, 611, 611, 611, 611, 611, 584, 611, 611, 611, 611, 611, 556, 611, 556,
};

struct SymbolGlyph {
    char32_t character;
    uint8_t code;
    uint16_t width;
};
// In the order of the characters, for a binary search.
constexpr SymbolGlyph kSymbolGlyphs[] = {
    {0x0391, 0x41, 722},  // Alpha
    {0x0392, 0x42, 667},  // Beta
    {0x0393, 0x47, 603},  // Gamma
    {0x0395, 0x45, 611},  // Epsilon
    {0x0396, 0x5A, 611},  // Zeta
    {0x0397, 0x48, 722},  // Eta
    {0x0398, 0x51, 741},  // Theta
    {0x0399, 0x49, 333},  // Iota
    {0x039A, 0x4B, 722},  // Kappa
    {0x039B, 0x4C, 686},  // Lambda
    {0x039C, 0x4D, 889},  // Mu
    {0x039D, 0x4E, 722},  // Nu
    {0x039E, 0x58, 645},  // Xi
    {0x039F, 0x4F, 722},  // Omicron
    {0x03A0, 0x50, 768},  // Pi
    {0x03A1, 0x52, 556},  // Rho
    {0x03A3, 0x53, 592},  // Sigma
    {0x03A4, 0x54, 611},  // Tau
    {0x03A5, 0x55, 690},  // Upsilon
    {0x03A6, 0x46, 763},  // Phi
    {0x03A7, 0x43, 722},  // Chi
    {0x03A8, 0x59, 795},  // Psi
    {0x03B1, 0x61, 631},  // alpha
    {0x03B2, 0x62, 549},  // beta
    {0x03B3, 0x67, 411},  // gamma
    {0x03B4, 0x64, 494},  // delta
    {0x03B5, 0x65, 439},  // epsilon
    {0x03B6, 0x7A, 494},  // zeta
    {0x03B7, 0x68, 603},  // eta
    {0x03B8, 0x71, 521},  // theta
    {0x03B9, 0x69, 329},  // iota
    {0x03BA, 0x6B, 549},  // kappa
    {0x03BB, 0x6C, 549},  // lambda
    {0x03BD, 0x6E, 521},  // nu
    {0x03BE, 0x78, 493},  // xi
    {0x03BF, 0x6F, 549},  // omicron
    {0x03C0, 0x70, 549},  // pi
    {0x03C1, 0x72, 549},  // rho
    {0x03C2, 0x56, 439},  // sigma1
    {0x03C3, 0x73, 603},  // sigma
    {0x03C4, 0x74, 439},  // tau
    {0x03C5, 0x75, 576},  // upsilon
    {0x03C6, 0x66, 521},  // phi
    {0x03C7, 0x63, 549},  // chi
    {0x03C8, 0x79, 686},  // psi
    {0x03C9, 0x77, 686},  // omega
    {0x03D1, 0x4A, 631},  // theta1
    {0x03D2, 0xA1, 620},  // Upsilon1
    {0x03D5, 0x6A, 603},  // phi1
    {0x03D6, 0x76, 713},  // omega1
    {0x2032, 0xA2, 247},  // minute
    {0x2033, 0xB2, 411},  // second
    {0x2044, 0xA4, 167},  // fraction
    {0x2111, 0xC1, 686},  // Ifraktur
    {0x2118, 0xC3, 987},  // weierstrass
    {0x211C, 0xC2, 795},  // Rfraktur
    {0x2126, 0x57, 768},  // Omega
    {0x2135, 0xC0, 823},  // aleph
    {0x2190, 0xAC, 987},  // arrowleft
    {0x2191, 0xAD, 603},  // arrowup
    {0x2192, 0xAE, 987},  // arrowright
    {0x2193, 0xAF, 603},  // arrowdown
    {0x2194, 0xAB, 1042},  // arrowboth
    {0x21B5, 0xBF, 658},  // carriagereturn
    {0x21D0, 0xDC, 987},  // arrowdblleft
    {0x21D1, 0xDD, 603},  // arrowdblup
    {0x21D2, 0xDE, 987},  // arrowdblright
    {0x21D3, 0xDF, 603},  // arrowdbldown
    {0x21D4, 0xDB, 1042},  // arrowdblboth
    {0x2200, 0x22, 713},  // universal
    {0x2202, 0xB6, 494},  // partialdiff
    {0x2203, 0x24, 549},  // existential
    {0x2205, 0xC6, 823},  // emptyset
    {0x2206, 0x44, 612},  // Delta
    {0x2207, 0xD1, 713},  // gradient
    {0x2208, 0xCE, 713},  // element
    {0x2209, 0xCF, 713},  // notelement
    {0x220B, 0x27, 439},  // suchthat
    {0x220F, 0xD5, 823},  // product
    {0x2211, 0xE5, 713},  // summation
    {0x2212, 0x2D, 549},  // minus
    {0x2217, 0x2A, 500},  // asteriskmath
    {0x221A, 0xD6, 549},  // radical
    {0x221D, 0xB5, 713},  // proportional
    {0x221E, 0xA5, 713},  // infinity
    {0x2220, 0xD0, 768},  // angle
    {0x2227, 0xD9, 603},  // logicaland
    {0x2228, 0xDA, 603},  // logicalor
    {0x2229, 0xC7, 768},  // intersection
    {0x222A, 0xC8, 768},  // union
    {0x222B, 0xF2, 274},  // integral
    {0x2234, 0x5C, 863},  // therefore
    {0x223C, 0x7E, 549},  // similar
    {0x2245, 0x40, 549},  // congruent
    {0x2248, 0xBB, 549},  // approxequal
    {0x2260, 0xB9, 549},  // notequal
    {0x2261, 0xBA, 549},  // equivalence
    {0x2264, 0xA3, 549},  // lessequal
    {0x2265, 0xB3, 549},  // greaterequal
    {0x2282, 0xCC, 713},  // propersubset
    {0x2283, 0xC9, 713},  // propersuperset
    {0x2284, 0xCB, 713},  // notsubset
    {0x2286, 0xCD, 713},  // reflexsubset
    {0x2287, 0xCA, 713},  // reflexsuperset
    {0x2295, 0xC5, 768},  // circleplus
    {0x2297, 0xC4, 768},  // circlemultiply
    {0x22A5, 0x5E, 658},  // perpendicular
    {0x22C5, 0xD7, 250},  // dotmath
    {0x2320, 0xF3, 686},  // integraltp
    {0x2321, 0xF5, 686},  // integralbt
    {0x2329, 0xE1, 329},  // angleleft
    {0x232A, 0xF1, 329},  // angleright
    {0x25CA, 0xE0, 494},  // lozenge
    {0x2660, 0xAA, 753},  // spade
    {0x2663, 0xA7, 753},  // club
    {0x2665, 0xA9, 753},  // heart
    {0x2666, 0xA8, 753},  // diamond
};

// WinAnsiEncoding's codes 128 to 159, which are not Latin-1's.
struct WinAnsiExtra {
    char32_t character;
    uint8_t code;
};
constexpr WinAnsiExtra kWinAnsiExtras[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
    {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};

// How a character is set: its font's code and width.
struct Glyph {
    bool symbol = false;
    uint8_t code = '?';
    uint16_t width = 0;
};

Glyph GlyphOf(char32_t c, PdfFont font) {
    const auto& widths = font == PdfFont::Helvetica ? kHelveticaWidths : kHelveticaBoldWidths;
    int code = -1;
    if ((c >= 32 && c < 127) || (c >= 160 && c <= 255)) {
        code = static_cast<int>(c);
    } else {
        for (const WinAnsiExtra& extra : kWinAnsiExtras)
            if (extra.character == c) code = extra.code;
    }
    if (code >= 0) return {false, static_cast<uint8_t>(code), widths[static_cast<size_t>(code - 32)]};
    const auto symbol = std::lower_bound(std::begin(kSymbolGlyphs), std::end(kSymbolGlyphs), c,
                                         [](const SymbolGlyph& glyph, char32_t sought) { return glyph.character < sought; });
    if (symbol != std::end(kSymbolGlyphs) && symbol->character == c) return {true, symbol->code, symbol->width};
    return {false, '?', widths['?' - 32]};
}

// The characters of a UTF-8 text; a byte that begins no well-formed
// character stands for U+FFFD, which is set as '?'.
std::vector<char32_t> Characters(std::string_view utf8) {
    std::vector<char32_t> characters;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = length > 0 && i + length <= utf8.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        characters.push_back(whole ? c : 0xFFFD);
        i += whole ? length : 1;
    }
    return characters;
}

// A number in a content stream: at most three decimals, never "-0".
std::string Number(double x) { return ShortDecimal(x, 3); }

// The bytes of a string in a content stream, between parentheses, every
// byte outside printable ASCII in octal so that the stream stays text.
std::string StringLiteral(const std::string& codes) {
    std::string literal = "(";
    for (const char c : codes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            literal += {'\\', c};
        } else if (byte < 32 || byte > 126) {
            literal += {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                        static_cast<char>('0' + (byte & 7))};
        } else {
            literal += c;
        }
    }
    return literal + ")";
}

// The resource names of the fonts, in the order of their objects.
constexpr const char* kFontNames[] = {"/F1", "/F2", "/F3"};
constexpr const char* kBaseFonts[] = {"/Helvetica", "/Helvetica-Bold", "/Symbol"};

}  // namespace

double PdfTextWidth(std::string_view utf8, PdfFont font, double size) {
    double thousandths = 0;
    for (const char32_t c : Characters(utf8)) thousandths += GlyphOf(c, font).width;
    return thousandths * size / 1000;
}

PdfDocument::Page& PdfDocument::Current() {
    if (pages_.empty()) throw std::logic_error("a PDF document is drawn on before its first page");
    return pages_[current_];
}

void PdfDocument::AddPage(double width, double height) {
    pages_.push_back({width, height, {}, {}});
    current_ = pages_.size() - 1;
}

void PdfDocument::OnPage(size_t index) {
    if (index >= pages_.size()) throw std::out_of_range("a PDF document has no such page");
    current_ = index;
}

std::string RunLengthEncoded(std::string_view bytes) {
    // A length byte n below 128 copies the n + 1 bytes after it; above 128
    // repeats the byte after it 257 - n times; 128 ends the data.
    constexpr size_t kLongest = 128;
    std::string encoded;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t run = 1;
        while (i + run < bytes.size() && run < kLongest && bytes[i + run] == bytes[i]) ++run;
        if (run >= 2) {
            encoded += static_cast<char>(257 - run);
            encoded += bytes[i];
            i += run;
            continue;
        }
        // Bytes as they are, up to where two equal ones begin a run.
        size_t literal = 1;
        while (i + literal < bytes.size() && literal < kLongest &&
               !(i + literal + 1 < bytes.size() && bytes[i + literal] == bytes[i + literal + 1]))
            ++literal;
        encoded += static_cast<char>(literal - 1);
        encoded.append(bytes.substr(i, literal));
        i += literal;
    }
    encoded += static_cast<char>(128);
    return encoded;
}

void PdfDocument::Text(double x, double y, std::string_view utf8, PdfFont font, double size, PdfGrey grey) {
    std::string& content = Current().content;
    content += Number(grey) + " g BT " + Number(x) + " " + Number(y) + " Td";
    // One run a font: a run's Tj moves the point on for the next.
    std::string run;
    bool runInSymbol = false;
    bool first = true;
    const auto flush = [&] {
        if (run.empty()) return;
        const size_t fontIndex = runInSymbol ? 2 : static_cast<size_t>(font);
        content += std::string(" ") + kFontNames[fontIndex] + " " + Number(size) + " Tf " + StringLiteral(run) + " Tj";
        run.clear();
    };
    for (const char32_t c : Characters(utf8)) {
        const Glyph glyph = GlyphOf(c, font);
        if (!first && glyph.symbol != runInSymbol) flush();
        runInSymbol = glyph.symbol;
        first = false;
        run += static_cast<char>(glyph.code);
    }
    flush();
    content += " ET\n";
}

void PdfDocument::Line(double x0, double y0, double x1, double y1, double width, PdfGrey grey) {
    Current().content += Number(grey) + " G " + Number(width) + " w " + Number(x0) + " " + Number(y0) + " m " +
                         Number(x1) + " " + Number(y1) + " l S\n";
}

void PdfDocument::Frame(double x, double y, double width, double height, double lineWidth, PdfGrey grey) {
    Current().content += Number(grey) + " G " + Number(lineWidth) + " w " + Number(x) + " " + Number(y) + " " +
                         Number(width) + " " + Number(height) + " re S\n";
}

void PdfDocument::Fill(double x, double y, double width, double height, PdfGrey grey) {
    Current().content +=
        Number(grey) + " g " + Number(x) + " " + Number(y) + " " + Number(width) + " " + Number(height) + " re f\n";
}

void PdfDocument::Picture(double x, double y, double width, double height, int columns, int rows,
                          std::vector<uint8_t> rgb) {
    if (columns <= 0 || rows <= 0 || rgb.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows) * 3)
        throw std::invalid_argument("a picture's pixels do not match its size");
    Page& page = Current();
    page.content += "q " + Number(width) + " 0 0 " + Number(height) + " " + Number(x) + " " + Number(y) + " cm /Im" +
                    std::to_string(page.images.size()) + " Do Q\n";
    page.images.push_back({columns, rows, std::move(rgb)});
}

std::string PdfDocument::Bytes() const {
    // Objects: 1 the catalogue, 2 the page tree, 3 to 5 the fonts, then for
    // each page the page, its content and its pictures.
    constexpr int kFirstPageObject = 6;
    std::vector<int> pageObjects;
    int next = kFirstPageObject;
    for (const Page& page : pages_) {
        pageObjects.push_back(next);
        next += 2 + static_cast<int>(page.images.size());
    }
    const int objectCount = next;  // object 0 included

    // A comment of bytes above 127 tells programs that the file is binary.
    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets(static_cast<size_t>(objectCount), 0);
    const auto object = [&](int number, const std::string& body) {
        offsets[static_cast<size_t>(number)] = file.size();
        file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (const int page : pageObjects) kids += (kids.empty() ? "" : " ") + std::to_string(page) + " 0 R";
    object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
    for (int font = 0; font < 3; ++font) {
        // Symbol has an encoding of its own.
        const std::string encoding = font < 2 ? " /Encoding /WinAnsiEncoding" : "";
        object(3 + font, std::string("<< /Type /Font /Subtype /Type1 /BaseFont ") + kBaseFonts[font] + encoding + " >>");
    }
    const auto stream = [](const std::string& dictionary, std::string_view bytes) {
        return "<< " + dictionary + (dictionary.empty() ? "" : " ") + "/Length " + std::to_string(bytes.size()) +
               " >>\nstream\n" + std::string(bytes) + "\nendstream";
    };
    for (size_t p = 0; p < pages_.size(); ++p) {
        const Page& page = pages_[p];
        const int number = pageObjects[p];
        std::string pictures;
        for (size_t i = 0; i < page.images.size(); ++i)
            pictures += " /Im" + std::to_string(i) + " " + std::to_string(number + 2 + static_cast<int>(i)) + " 0 R";
        object(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.width) + " " +
                           Number(page.height) + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >>" +
                           (pictures.empty() ? "" : " /XObject <<" + pictures + " >>") + " >> /Contents " +
                           std::to_string(number + 1) + " 0 R >>");
        object(number + 1, stream("", page.content));
        for (size_t i = 0; i < page.images.size(); ++i) {
            const Image& image = page.images[i];
            const std::string_view pixels(reinterpret_cast<const char*>(image.rgb.data()), image.rgb.size());
            object(number + 2 + static_cast<int>(i),
                   stream("/Type /XObject /Subtype /Image /Width " + std::to_string(image.columns) + " /Height " +
                              std::to_string(image.rows) +
                              " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /RunLengthDecode",
                          RunLengthEncoded(pixels)));
        }
    }
    const size_t xref = file.size();
    file += "xref\n0 " + std::to_string(objectCount) + "\n0000000000 65535 f \n";
    for (int number = 1; number < objectCount; ++number) {
        std::string offset = std::to_string(offsets[static_cast<size_t>(number)]);
        file += std::string(10 - offset.size(), '0') + offset + " 00000 n \n";
    }
    file += "trailer\n<< /Size " + std::to_string(objectCount) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

}  // namespace rotaxis
