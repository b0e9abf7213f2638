#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rotaxis {

// A small PDF 1.4 writer for printed sheets: pages of text in the standard
// fonts, lines, rectangles and RGB pictures. The engine writes the bytes
// itself because the same file must come from the desktop and from the
// WebAssembly edition, and the system's PDF libraries are not built for
// WebAssembly. The bytes depend on nothing but what is drawn: no dates, no
// /ID, numbers written without the locale.
//
// Coordinates are PDF points (1/72 inch) from the bottom left of the page.

// The standard fonts every PDF reader has. Characters that WinAnsiEncoding
// lacks are set in Symbol when it has them (φ, θ, −, ′ and the other Greek
// letters), else as '?'.
enum class PdfFont { Helvetica, HelveticaBold };

// The width in points of a UTF-8 text set in `font` at `size` points, by the
// fonts' standard metrics.
double PdfTextWidth(std::string_view utf8, PdfFont font, double size);

// A grey from 0 (black) to 1 (white).
using PdfGrey = double;

class PdfDocument {
public:
    // A new page, which the calls below draw on until the next.
    void AddPage(double width, double height);
    size_t PageCount() const { return pages_.size(); }
    // Draws on an earlier page again (from 0), until the next call or page.
    void OnPage(size_t index);

    // One line of text, its baseline starting at (x, y).
    void Text(double x, double y, std::string_view utf8, PdfFont font, double size, PdfGrey grey = 0);
    void Line(double x0, double y0, double x1, double y1, double width, PdfGrey grey = 0);
    // The outline of a rectangle from its bottom left corner.
    void Frame(double x, double y, double width, double height, double lineWidth, PdfGrey grey = 0);
    void Fill(double x, double y, double width, double height, PdfGrey grey);
    // A picture of columns x rows pixels, each red, green, blue, row by row
    // from the top, shown in the rectangle from (x, y). It is stored with
    // PDF's run-length filter, which shrinks a drawing on white many times.
    void Picture(double x, double y, double width, double height, int columns, int rows, std::vector<uint8_t> rgb);

    // The whole file.
    std::string Bytes() const;

private:
    struct Image {
        int columns = 0, rows = 0;
        std::vector<uint8_t> rgb;
    };
    struct Page {
        double width = 0, height = 0;
        std::string content;        // the page's content stream
        std::vector<Image> images;  // /Im0, /Im1, ... in the content
    };
    Page& Current();

    std::vector<Page> pages_;
    size_t current_ = 0;
};

// PDF's RunLengthDecode encoding of the bytes, its end marker included.
std::string RunLengthEncoded(std::string_view bytes);

}  // namespace rotaxis
