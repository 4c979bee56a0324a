#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded 8-bit RGBA pixels, rows from the top, colours not premultiplied.
class Image {
public:
    enum class Format { Png, Jpeg };

    Image() = default;
    Image(int width, int height);  // transparent black
    Image(int width, int height, std::vector<std::uint8_t> rgba);

    // Decodes PNG or JPEG from memory; false leaves the image empty. What the header asks for is
    // checked against the data and a cap before decoding (a few bytes cannot ask for gigabytes).
    bool initWithData(const std::uint8_t* data, std::size_t length);
    bool initWithFile(const std::string& path);
    // The size a PNG or JPEG announces, checked as above, without decoding its pixels.
    static bool readSize(const std::uint8_t* data, std::size_t length, int& width, int& height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<std::uint8_t>& getData() const { return rgba_; }
    std::vector<std::uint8_t>& data() { return rgba_; }

    // Pixel (x, y) from the top-left corner; {0,0,0,0} outside.
    std::uint32_t pixelAt(int x, int y) const;  // 0xRRGGBBAA
    void setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void fillRect(int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // Flips the rows (GL reads pixels bottom-up).
    void flipVertically();

    // Writes PNG or JPEG, chosen by the extension (".jpg"/".jpeg" = JPEG, anything else PNG).
    bool saveToFile(const std::string& path) const;
    bool saveToFile(const std::string& path, Format format, int jpegQuality = 90) const;
    std::vector<std::uint8_t> encode(Format format, int jpegQuality = 90) const;

    static Format formatForPath(const std::string& path);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
