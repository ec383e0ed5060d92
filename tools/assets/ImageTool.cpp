// stacknest-imgtool: small derivations of rasterised artwork.
//   stacknest-imgtool silhouette <in.png> <out.png>       flat dark fill in the picture's shape
//   stacknest-imgtool dim <in.png> <out.png>              greyed and faded (an option not chosen)
//   stacknest-imgtool overlay <base.png> <top.png> <out.png>   top composited over base
//   stacknest-imgtool marks <cell> <out.png>             the twelve piece marks, 4 x 3 cells
//   stacknest-imgtool shape <kind> <size> <out.png>      a white anti-aliased shape: panel, pill,
//                                                        dot, lattice, rays, or a piece mark
//                                                        (see Marks below)
//   stacknest-imgtool atlas <out.json> --page <page> <name=in.png>... [--page ...]   where each
//                                                        picture goes on its atlas page (the game
//                                                        fills the pages at load)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if __has_include(<stb_image.h>)
#include <stb_image.h>
#include <stb_image_write.h>
#else
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#endif

namespace {

// Pixels are four bytes each, red, green, blue, alpha, in rows from the top without padding. The
// buffer must hold width * height * 4 bytes, as the loops below step by four and index on that
// footing.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool Load(const char* path, Image& image) {
    int channels = 0;
    // The last argument asks for four channels whatever the file has; channels receives the file's
    // own number and is not used. The buffer belongs to stb_image, so it is copied and then
    // released.
    unsigned char* data = stbi_load(path, &image.width, &image.height, &channels, 4);
    if (!data) {
        std::fprintf(stderr, "stacknest-imgtool: cannot read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    image.rgba.assign(data, data + size_t(image.width) * size_t(image.height) * 4);
    stbi_image_free(data);
    return true;
}

bool Save(const char* path, const Image& image) {
    if (!stbi_write_png(path, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        std::fprintf(stderr, "stacknest-imgtool: cannot write %s\n", path);
        return false;
    }
    return true;
}

// The shape keeps the picture's alpha, so anti-aliased edges stay smooth.
void Silhouette(Image& image) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i + 0] = 0x3A;
        image.rgba[i + 1] = 0x3A;
        image.rgba[i + 2] = 0x44;
    }
}

void Dim(Image& image) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        unsigned char* p = &image.rgba[i];
        // The weights add up to 256, so white stays 255 after the shift. Luma is taken before the
        // loop overwrites the channels. The mix is in eighths, three of luma, one of the own
        // colour and four of 200: black becomes 100, white 227, and pure red (luma 76) becomes
        // 160, 128, 128. No sum can pass 255.
        const int luma = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
        // Mostly grey with a trace of colour, lifted towards white.
        for (int c = 0; c < 3; ++c) p[c] = (unsigned char)((luma * 3 + p[c] + 4 * 200) / 8);
        // Scales alpha to two thirds, so opaque becomes 170 and transparent stays 0.
        p[3] = (unsigned char)(p[3] * 170 / 255);
    }
}

// Both pictures must have the same size, since the loop runs over base and reads top at the same
// index; main checks this before the call.
void Overlay(Image& base, const Image& top) {
    for (size_t i = 0; i < base.rgba.size(); i += 4) {
        const float ta = top.rgba[i + 3] / 255.0f;
        const float ba = base.rgba[i + 3] / 255.0f;
        // Colours are stored unmultiplied, so each is weighted by its share of the alpha and the
        // sum divided by the total. A half-transparent top over an opaque base gives outA 1 and
        // about the mean of the two colours. Where both are transparent, outA is 0 and the
        // division is skipped.
        const float outA = ta + ba * (1.0f - ta);
        for (int c = 0; c < 3; ++c) {
            const float v =
                outA > 0.0f ? (top.rgba[i + c] * ta + base.rgba[i + c] * ba * (1.0f - ta)) / outA : 0.0f;
            // The cast cuts off the fraction, so adding 0.5 first makes it round.
            base.rgba[i + c] = (unsigned char)std::clamp(v + 0.5f, 0.0f, 255.0f);
        }
        base.rgba[i + 3] = (unsigned char)std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f);
    }
}

// --- shapes, drawn from signed distances (negative inside) in a unit square centred on 0 ---

struct V2 {
    float x, y;
};
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Len(V2 a) {
    return std::sqrt(Dot(a, a));
}

// Distance to the outline of a closed polygon, negative inside; the corners may run either way
// round. The list must not be empty, and neighbouring corners must differ, or the division by the
// edge length below is by zero.
float Polygon(V2 p, const std::vector<V2>& v) {
    // Holds the squared distance until the end, so one square root is enough for all edges.
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    // j trails i by one and starts at the last corner, which brings in the closing edge.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V2 e = v[j] - v[i], w = p - v[i];
        // The nearest point of the edge, as a fraction from v[i] to v[j]; the clamp makes it a
        // corner when p lies beyond an end.
        float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        V2 b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, Dot(b, b));
        // Counts the edges that cross the horizontal line through p on one side of it; an odd
        // number means inside. One test is >= and the other <, so a corner exactly at that height
        // belongs to one of its two edges only and is not counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Corners at equal angles, the first at turn. With an inner radius the number doubles and every
// second corner uses it: the star gets ten corners 36 degrees apart, at 0.47 and 0.2 by turns. As
// y points up, a turn of pi / 2 puts the first corner at the top.
std::vector<V2> Regular(int n, float r, float turn, float inner = 0.0f) {
    std::vector<V2> v;
    const int count = inner > 0.0f ? n * 2 : n;
    for (int i = 0; i < count; ++i) {
        float a = turn + 6.2831853f * float(i) / float(count);
        float rr = inner > 0.0f && (i % 2) ? inner : r;
        v.push_back({rr * std::cos(a), rr * std::sin(a)});
    }
    return v;
}

// hx and hy are half the full size, rounding included. The box is shrunk by r and the distance
// then reduced by r, so r must not exceed either half. For the square mark, the point (0.5, 0)
// gives 0.22 - 0.06 = 0.16, which is 0.5 - 0.34.
float RoundBox(V2 p, float hx, float hy, float r) {
    float qx = std::abs(p.x) - hx + r, qy = std::abs(p.y) - hy + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Heart(V2 p) {
    // Mirrors the left half onto the right, then moves and enlarges the point for a heart whose
    // tip is at the origin. The returned distances are multiplied by 0.8 to undo that scale,
    // otherwise the smooth edge in Shape would have the wrong width.
    p.x = std::abs(p.x) / 0.8f;
    p.y = (p.y + 0.42f) / 0.8f;
    // Above this diagonal the outline is a circle about (0.25, 0.75); the radius is the square
    // root of 2 over 4.
    if (p.y + p.x > 1.0f) return (Len(p - V2{0.25f, 0.75f}) - 0.35355f) * 0.8f;
    V2 a = p - V2{0.0f, 1.0f};
    // Below it, the nearest outline point is either the notch at (0, 1) or lies on the line x = y,
    // held at the tip for points under it.
    float t = std::max(p.x + p.y, 0.0f) * 0.5f;
    V2 b = p - V2{t, t};
    float d = std::sqrt(std::min(Dot(a, a), Dot(b, b)));
    return d * (p.x > p.y ? 1.0f : -1.0f) * 0.8f;
}

// The marks that tell piece colours apart without colour: one per colour tag, in tag order. At the
// dozen pixels a phone gives a mark no two may read as one (a disc, a hexagon and a square all do).
float Mark(const std::string& kind, V2 p) {
    const float pi = 3.14159265f;
    if (kind == "triangle") return Polygon(p, Regular(3, 0.46f, pi / 2));
    if (kind == "square") return RoundBox(p, 0.34f, 0.34f, 0.06f);
    if (kind == "star") return Polygon(p, Regular(5, 0.47f, pi / 2, 0.2f));
    if (kind == "heart") return Heart(p);
    if (kind == "cross") return std::min(RoundBox(p, 0.42f, 0.13f, 0.04f), RoundBox(p, 0.13f, 0.42f, 0.04f));
    if (kind == "bar") return RoundBox(p, 0.46f, 0.19f, 0.06f);
    if (kind == "saltire") {
        const float k = 0.70710678f;
        const V2 q{(p.x - p.y) * k, (p.x + p.y) * k};
        return std::min(RoundBox(q, 0.50f, 0.13f, 0.04f), RoundBox(q, 0.13f, 0.50f, 0.04f));
    }
    if (kind == "hourglass")
        return std::min(Polygon(p, {{-0.42f, 0.46f}, {0.42f, 0.46f}, {0.0f, 0.0f}}),
                        Polygon(p, {{-0.42f, -0.46f}, {0.42f, -0.46f}, {0.0f, 0.0f}}));
    if (kind == "wedge") return Polygon(p, Regular(3, 0.46f, -pi / 2));
    if (kind == "ring") return std::abs(Len(p) - 0.32f) - 0.1f;
    if (kind == "moon") return std::max(Len(p) - 0.42f, -(Len(p - V2{0.2f, 0.12f}) - 0.34f));
    if (kind == "drop")
        return std::min(Len(p - V2{0.0f, -0.12f}) - 0.3f,
                        Polygon(p, {{-0.26f, -0.02f}, {0.26f, -0.02f}, {0.0f, 0.46f}}));
    if (kind == "panel") return RoundBox(p, 0.48f, 0.48f, 0.22f);
    if (kind == "pill") return RoundBox(p, 0.48f, 0.48f, 0.48f);
    if (kind == "dot") return Len(p) - 0.46f;
    if (kind == "lattice") {
        // A card back's pattern: diamonds on a grid of sixths with small dots between them.
        const float c = 1.0f / 6.0f;
        auto cell = [c](float v) { return v - c * std::floor(v / c) - c * 0.5f; };
        const float lx = cell(p.x + 0.5f), ly = cell(p.y + 0.5f);
        const float diamond = (std::abs(lx) + std::abs(ly) - c * 0.34f) * 0.7071f;
        const float dot = Len({c * 0.5f - std::abs(lx), c * 0.5f - std::abs(ly)}) - c * 0.08f;
        return std::min(diamond, dot);
    }
    if (kind == "rays") {
        // Twelve wedges from the centre, for a prize's glory.
        const float sector = 2.0f * pi / 12.0f;
        const float a = std::atan2(p.y, p.x) + 2.0f * pi;
        const float t = a - sector * std::floor(a / sector) - sector * 0.5f;
        return std::max((std::abs(t) - sector * 0.22f) * Len(p), Len(p) - 0.48f);
    }
    return 1e9f;
}

bool Shape(const std::string& kind, int size, Image& image) {
    // Probes the kind at the centre and checks the size before anything is allocated; image is
    // untouched on false.
    if (Mark(kind, {0.0f, 0.0f}) > 1e8f || size < 8 || size > 2048) return false;
    image.width = image.height = size;
    image.rgba.assign(size_t(size) * size_t(size) * 4, 0);
    const float px = 1.0f / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the middle of the pixel and turns y round, as rows run down but shapes have
            // y up. At size 8 the first pixel is (-0.4375, 0.4375).
            V2 p{(float(x) + 0.5f) * px - 0.5f, 0.5f - (float(y) + 0.5f) * px};
            float a = std::clamp(0.5f - Mark(kind, p) / px, 0.0f, 1.0f);  // one pixel of smooth edge
            unsigned char* o = &image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Transparent pixels are white too, so filtering across the edge does not mix in a
            // darker colour. An outline through the middle of a pixel gives coverage 0.5 and alpha
            // 128.
            o[0] = o[1] = o[2] = 255;
            o[3] = (unsigned char)(a * 255.0f + 0.5f);
        }
    return true;
}

// All twelve piece marks in one picture, 4 across and 3 down, so the pieces' marks share a texture.
bool MarkAtlas(int cell, Image& image) {
    static const char* kinds[12] = {"square", "triangle",  "bar",  "saltire", "star", "heart",
                                    "cross",  "hourglass", "ring", "moon",    "drop", "wedge"};
    if (cell < 8 || cell > 512) return false;
    image.width = cell * 4;
    image.height = cell * 3;
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (int k = 0; k < 12; ++k) {
        Image one;
        Shape(kinds[k], cell, one);
        const int ox = (k % 4) * cell, oy = (k / 4) * cell;
        for (int y = 0; y < cell; ++y)
            std::copy_n(&one.rgba[size_t(y) * size_t(cell) * 4], size_t(cell) * 4,
                        &image.rgba[(size_t(oy + y) * size_t(image.width) + size_t(ox)) * 4]);
    }
    return true;
}

// Rows of pictures, each with a gutter that the game fills with the picture's own edge, so
// filtering and the smaller mipmap levels never reach a neighbour. Places are multiples of the
// gutter: the first levels of the page average the same pixels as the picture's own texture.
constexpr int kGutter = 8;
// Limits the width only; a page grows downwards as far as its rows need.
constexpr int kPageWidth = 2048;

// x and y are the corner of the picture itself, inside its gutter, and width and height leave the
// gutter out.
struct AtlasEntry {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// One page: the tallest pictures first, in rows.
bool LayOut(std::vector<AtlasEntry>& entries, int& width, int& height) {
    // The stable sort keeps pictures of equal height in argument order, so the same command gives
    // the same layout. It reorders the caller's list, and the JSON follows that order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AtlasEntry& a, const AtlasEntry& b) { return a.height > b.height; });
    int x = 0, y = 0, rowHeight = 0;
    width = 0;
    for (AtlasEntry& e : entries) {
        // Adds a gutter on both sides and rounds up to a multiple of it: width 100 gives 123 / 8 *
        // 8 = 120. The widest picture that fits is 2032.
        const int cellWidth = (e.width + 2 * kGutter + kGutter - 1) / kGutter * kGutter;
        const int cellHeight = (e.height + 2 * kGutter + kGutter - 1) / kGutter * kGutter;
        if (cellWidth > kPageWidth) {
            std::fprintf(stderr, "stacknest-imgtool: %s is wider than an atlas page\n", e.name.c_str());
            return false;
        }
        // Starts a new row below the tallest cell of the current one.
        if (x + cellWidth > kPageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        e.x = x + kGutter;
        e.y = y + kGutter;
        x += cellWidth;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, cellHeight);
    }
    // The last row has not been added to y yet. A page without pictures ends up 0 by 0.
    height = y + rowHeight;
    return true;
}

// args: --page <name> <name=file.png>... [--page <name> ...]
int Atlas(const char* outPath, int count, char** args) {
    struct Page {
        std::string name;
        std::vector<AtlasEntry> entries;
        int width = 0, height = 0;
    };
    std::vector<Page> pages;
    for (int i = 0; i < count; ++i) {
        const std::string arg = args[i];
        // A "--page" with nothing after it falls through to the entry check, which refuses it for
        // having no '='.
        if (arg == "--page" && i + 1 < count) {
            pages.push_back({args[++i], {}, 0, 0});
            continue;
        }
        // Splits at the first '=', so the path may contain more of them but the name may not.
        const size_t eq = arg.find('=');
        if (pages.empty() || eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "stacknest-imgtool: atlas entry \"%s\" is not name=file.png after --page\n",
                         arg.c_str());
            return 2;
        }
        AtlasEntry e;
        e.name = arg.substr(0, eq);
        int channels = 0;
        // Asks only for the size, without decoding the pixels; the atlas file holds places, not
        // artwork.
        if (!stbi_info(arg.c_str() + eq + 1, &e.width, &e.height, &channels)) {
            std::fprintf(stderr, "stacknest-imgtool: cannot read %s: %s\n", arg.c_str() + eq + 1,
                         stbi_failure_reason());
            return 1;
        }
        pages.back().entries.push_back(e);
    }
    // All pages are laid out before the output is opened, so a picture that is too wide leaves an
    // existing file alone.
    for (Page& p : pages)
        if (!LayOut(p.entries, p.width, p.height)) return 1;
    FILE* f = std::fopen(outPath, "w");
    if (!f) {
        std::fprintf(stderr, "stacknest-imgtool: cannot write %s\n", outPath);
        return 1;
    }
    std::fprintf(f, "{\n  \"pages\": [");
    for (size_t k = 0; k < pages.size(); ++k) {
        const Page& p = pages[k];
        std::fprintf(f,
                     "%s\n    {\n      \"name\": \"%s\",\n      \"width\": %d,\n      \"height\": %d,\n"
                     "      \"gutter\": %d,\n      \"pictures\": {",
                     k ? "," : "", p.name.c_str(), p.width, p.height, kGutter);
        for (size_t i = 0; i < p.entries.size(); ++i) {
            const AtlasEntry& e = p.entries[i];
            std::fprintf(f, "%s\n        \"%s\": [%d, %d, %d, %d]", i ? "," : "", e.name.c_str(), e.x, e.y,
                         e.width, e.height);
        }
        std::fprintf(f, "\n      }\n    }");
    }
    std::fprintf(f, "\n  ]\n}\n");
    return std::fclose(f) == 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: stacknest-imgtool silhouette|dim <in.png> <out.png>\n"
                 "       stacknest-imgtool overlay <base.png> <top.png> <out.png>\n"
                 "       stacknest-imgtool shape <kind> <size> <out.png>\n"
                 "       stacknest-imgtool marks <cell> <out.png>\n"
                 "       stacknest-imgtool atlas <out.json> --page <page> <name=in.png>... [--page ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The shortest modes take three arguments after the program name, which also means Atlas gets
    // a count of at least one.
    if (argc < 4) return Usage();
    const std::string mode = argv[1];
    if (mode == "atlas") return Atlas(argv[2], argc - 3, argv + 3);
    Image image;
    if (mode == "silhouette" || mode == "dim") {
        // The number of arguments is tested first, so Load runs only when it is right; the second
        // test then tells wrong usage (2) from an unreadable picture (1).
        if (argc != 4 || !Load(argv[2], image)) return argc != 4 ? Usage() : 1;
        if (mode == "silhouette")
            Silhouette(image);
        else
            Dim(image);
        return Save(argv[3], image) ? 0 : 1;
    }
    if (mode == "marks") {
        // atoi gives 0 for text that is not a number, and MarkAtlas refuses that as below its
        // minimum of 8.
        if (argc != 4 || !MarkAtlas(std::atoi(argv[2]), image)) return Usage();
        return Save(argv[3], image) ? 0 : 1;
    }
    if (mode == "shape") {
        if (argc != 5) return Usage();
        if (!Shape(argv[2], std::atoi(argv[3]), image)) {
            std::fprintf(stderr, "stacknest-imgtool: no shape \"%s\" of size %s\n", argv[2], argv[3]);
            return 1;
        }
        return Save(argv[4], image) ? 0 : 1;
    }
    if (mode == "overlay") {
        Image top;
        if (argc != 5) return Usage();
        if (!Load(argv[2], image) || !Load(argv[3], top)) return 1;
        if (top.width != image.width || top.height != image.height) {
            std::fprintf(stderr, "stacknest-imgtool: %s and %s differ in size\n", argv[2], argv[3]);
            return 1;
        }
        Overlay(image, top);
        return Save(argv[4], image) ? 0 : 1;
    }
    return Usage();
}
