#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {

namespace {

// Refuses images whose pixel buffer would be absurd (a corrupt header must not drive a huge allocation).
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 4096LL * 4096;

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    if (width_ <= 0 || height_ <= 0 || rgba_.size() != static_cast<std::size_t>(width_) * height_ * 4) {
        width_ = height_ = 0;
        rgba_.clear();
    }
}

bool Image::pngChunksFit(const std::uint8_t* bytes, std::size_t length) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
        return true;
    constexpr std::size_t kChunkFrame = 12;  // length, type, CRC
    for (std::size_t at = sizeof kSignature; at < length;) {
        if (length - at < kChunkFrame)
            return false;
        std::size_t data = (static_cast<std::size_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) |
                           (bytes[at + 2] << 8) | bytes[at + 3];
        if (data > length - at - kChunkFrame)
            return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return true;
        at += kChunkFrame + data;
    }
    return false;
}

bool Image::initWithData(const std::uint8_t* data, std::size_t length) {
    width_ = height_ = 0;
    rgba_.clear();
    if (!data || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    if (!pngChunksFit(data, length))
        return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(length), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxImageSide || h > kMaxImageSide || static_cast<long long>(w) * h > kMaxImagePixels) {
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(length), &w, &h, &channels, 4);
    if (!pixels)
        return false;
    width_ = w;
    height_ = h;
    rgba_.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool Image::initWithFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return initWithData(bytes.data(), bytes.size());
}

std::uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Image::setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

void Image::fillRect(int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                     std::uint8_t a) {
    for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row) {
        for (int col = std::max(x, 0); col < std::min(x + w, width_); ++col)
            setPixel(col, row, r, g, b, a);
    }
}

void Image::flipVertically() {
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba_.begin() + top * stride, rgba_.begin() + (top + 1) * stride,
                         rgba_.begin() + bottom * stride);
    }
}

Image::Format Image::formatForPath(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto endsWith = [&](const std::string& s) {
        return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg") ? Format::Jpeg : Format::Png;
}

std::vector<std::uint8_t> Image::encode(Format format, int jpegQuality) const {
    std::vector<std::uint8_t> out;
    if (empty())
        return out;
    if (format == Format::Jpeg) {
        stbi_write_jpg_to_func(appendBytes, &out, width_, height_, 4, rgba_.data(), jpegQuality);
    } else {
        stbi_write_png_to_func(appendBytes, &out, width_, height_, 4, rgba_.data(), width_ * 4);
    }
    return out;
}

bool Image::saveToFile(const std::string& path) const {
    return saveToFile(path, formatForPath(path));
}

bool Image::saveToFile(const std::string& path, Format format, int jpegQuality) const {
    std::vector<std::uint8_t> bytes = encode(format, jpegQuality);
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
