#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sn {

// An RGBA picture, 8 bits per channel, rows top to bottom.
class Bitmap {
  public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    Bitmap() = default;
    Bitmap(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});
    bool Empty() const { return width <= 0 || height <= 0; }

    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 c);

    // PNG (or any format stb_image reads) from a file or from bytes. On failure the bitmap stays
    // empty and error says why.
    bool Load(const std::string& path, std::string* error = nullptr);
    bool Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    bool WritePng(const std::string& path) const;

    void FlipRows();
    // Half the width and height (rounded down, at least 1), each pixel the mean of the ones it
    // covers: the next level of a mipmap chain.
    Bitmap HalfSize() const;
    // Colour times alpha, so filtering never bleeds the colour of transparent pixels.
    void Premultiply();

    // Pictures made in code, by name (see the list in the .cpp); empty for an unknown name.
    static Bitmap Builtin(std::string_view name);
    // The picture shown where a texture is missing or broken: a magenta and grey checker.
    static Bitmap Placeholder(int size = 32);
};

}  // namespace sn
