// stacknest-imgtool: small derivations of rasterised artwork.
//   stacknest-imgtool silhouette <in.png> <out.png>       flat dark fill in the picture's shape
//   stacknest-imgtool dim <in.png> <out.png>              greyed and faded (an option not chosen)
//   stacknest-imgtool overlay <base.png> <top.png> <out.png>   top composited over base
#include <algorithm>
#include <cstdio>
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

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool Load(const char* path, Image& image) {
    int channels = 0;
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
        const int luma = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
        // Mostly grey with a trace of colour, lifted towards white.
        for (int c = 0; c < 3; ++c) p[c] = (unsigned char)((luma * 3 + p[c] + 4 * 200) / 8);
        p[3] = (unsigned char)(p[3] * 170 / 255);
    }
}

void Overlay(Image& base, const Image& top) {
    for (size_t i = 0; i < base.rgba.size(); i += 4) {
        const float ta = top.rgba[i + 3] / 255.0f;
        const float ba = base.rgba[i + 3] / 255.0f;
        const float outA = ta + ba * (1.0f - ta);
        for (int c = 0; c < 3; ++c) {
            const float v =
                outA > 0.0f ? (top.rgba[i + c] * ta + base.rgba[i + c] * ba * (1.0f - ta)) / outA : 0.0f;
            base.rgba[i + c] = (unsigned char)std::clamp(v + 0.5f, 0.0f, 255.0f);
        }
        base.rgba[i + 3] = (unsigned char)std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f);
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: stacknest-imgtool silhouette|dim <in.png> <out.png>\n"
                 "       stacknest-imgtool overlay <base.png> <top.png> <out.png>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string mode = argv[1];
    Image image;
    if (mode == "silhouette" || mode == "dim") {
        if (argc != 4 || !Load(argv[2], image)) return argc != 4 ? Usage() : 1;
        if (mode == "silhouette")
            Silhouette(image);
        else
            Dim(image);
        return Save(argv[3], image) ? 0 : 1;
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
