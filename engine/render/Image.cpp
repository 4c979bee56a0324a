#include "engine/render/Image.h"

#include <jpeglib.h>
#include <png.h>
#include <stb_image_write.h>
#include <cstdio>  // before the JPEG library's header, which needs FILE

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/ReadFile.h"

namespace engine {

namespace {

// Refuses images whose pixel buffer would be absurd (a corrupt header must not drive a huge allocation).
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 4096LL * 4096;
// Deflate expands at most about 1032 times; a JPEG spends at least one bit on each 8 x 8 block of each
// component, and chroma may be stored at a quarter of the picture's samples.
constexpr std::uint64_t kMaxDeflateExpansion = 1032;
constexpr std::uint64_t kMaxJpegSamplesPerByte = 1024;
// A progressive JPEG may repeat scans without end, each one a pass over the picture.
constexpr int kMaxJpegScans = 500;
constexpr long kMaxJpegWorkingMemory = 256L << 20;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool isPng(const std::uint8_t* data, std::size_t length) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return length >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool isJpeg(const std::uint8_t* data, std::size_t length) {
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The PNG decoder trusts a chunk's stated length and allocates it before reading, and sizes the
// picture from its header: every chunk must lie within the bytes that are there, and the picture's
// filtered rows must be what its compressed data can hold.
bool pngFitsItsData(const std::uint8_t* data, std::size_t length) {
    constexpr std::size_t kChunkFrame = 12;  // length, type, CRC
    std::size_t at = 8;
    std::uint64_t compressed = 0;
    std::uint64_t width = 0, height = 0, bitsPerPixel = 0;
    bool interlaced = false;
    for (bool first = true;; first = false) {
        if (length - at < kChunkFrame)
            return false;
        const std::size_t size = bigEndian32(data + at);
        if (size > length - at - kChunkFrame)
            return false;
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = data + at + 8;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || size != 13)
                return false;
            width = bigEndian32(body);
            height = bigEndian32(body + 4);
            static const int kSamples[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
            const int depth = body[8], colour = body[9];
            if (colour > 6 || kSamples[colour] == 0 || depth == 0 || depth > 16)
                return false;
            bitsPerPixel = static_cast<std::uint64_t>(kSamples[colour]) * depth;
            interlaced = body[12] != 0;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            compressed += size;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += kChunkFrame + size;
    }
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // One filter byte per row; the seven interlace passes add at most about one row per pass and row.
    const std::uint64_t rows = interlaced ? 2 * height + 14 : height;
    const std::uint64_t filtered = rows + height * ((width * bitsPerPixel + 7) / 8);
    return filtered <= (compressed + 16) * kMaxDeflateExpansion;
}

// What a decoder would be asked for, bounded by a cap, before anything is decoded.
bool withinCaps(int width, int height, int channels) {
    return width > 0 && height > 0 && channels > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           static_cast<long long>(width) * height <= kMaxImagePixels;
}

bool jpegFitsItsData(std::size_t length, int width, int height, int channels) {
    const std::uint64_t samples = static_cast<std::uint64_t>(width) * height * channels;
    return withinCaps(width, height, channels) && samples <= (length + 64) * kMaxJpegSamplesPerByte;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Decodes into out (width x height RGBA) once the header's size is within the caps.
bool decodePng(const std::uint8_t* data, std::size_t length, int& width, int& height,
               std::vector<std::uint8_t>* out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, length))
        return false;
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    if (png.width > kMaxImageSide || png.height > kMaxImageSide ||
        !withinCaps(width, height, PNG_IMAGE_PIXEL_CHANNELS(png.format))) {
        png_image_free(&png);
        return false;
    }
    if (!out) {
        png_image_free(&png);
        return true;
    }
    png.format = PNG_FORMAT_RGBA;
    out->resize(PNG_IMAGE_SIZE(png));
    const bool decoded = png_image_finish_read(&png, nullptr, out->data(), 0, nullptr) != 0;
    png_image_free(&png);
    return decoded;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the decode.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void stayQuiet(j_common_ptr) {}

void limitScans(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > kMaxJpegScans)
        jumpOut(info);
}

// No object with a destructor lives in this function: a decoding error jumps back into it.
bool decodeJpeg(const std::uint8_t* data, std::size_t length, int& width, int& height,
                std::vector<std::uint8_t>* out) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOut;
    errors.manager.output_message = stayQuiet;  // warnings on damaged data are the caller's to judge
    progress.progress_monitor = limitScans;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        jumpOut(reinterpret_cast<j_common_ptr>(&info));
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    if (!jpegFitsItsData(length, width, height, info.num_components))
        jumpOut(reinterpret_cast<j_common_ptr>(&info));
    if (out) {
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
        out->resize(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = out->data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

// The one place outside images are read: PNG through libpng, JPEG through libjpeg, each bounded by
// what its header asks for before a pixel is decoded. Without out only the header is read.
bool decode(const std::uint8_t* data, std::size_t length, int& width, int& height,
            std::vector<std::uint8_t>* out) {
    width = height = 0;
    if (!data || length == 0 || length > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    // Only PNG and JPEG are read: they are what the game's content uses.
    if (isPng(data, length))
        return pngFitsItsData(data, length) && decodePng(data, length, width, height, out);
    if (isJpeg(data, length))
        return decodeJpeg(data, length, width, height, out);
    return false;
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

bool Image::initWithData(const std::uint8_t* data, std::size_t length) {
    width_ = height_ = 0;
    rgba_.clear();
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (!decode(data, length, w, h, &pixels) || pixels.size() != static_cast<std::size_t>(w) * h * 4)
        return false;
    width_ = w;
    height_ = h;
    rgba_ = std::move(pixels);
    return true;
}

bool Image::readSize(const std::uint8_t* data, std::size_t length, int& width, int& height) {
    return decode(data, length, width, height, nullptr);
}

bool Image::initWithFile(const std::string& path) {
    width_ = height_ = 0;
    rgba_.clear();
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes))
        return false;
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
