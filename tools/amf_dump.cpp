// amf-dump: prints an AMF packet file as indented text, after deciphering it with one of the three
// keys (or a key given as 32 hexadecimal digits) and inflating it when asked.
//   amf-dump [--key record|outgoing|incoming|HEX] [--inflate] [--value] [--max-lines N] FILE
#include <zlib.h>

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/ReadFile.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"

namespace {

// Bounds both the file read and the inflated output. Sizes up to 2^30 also fit the int and the
// 32-bit count to which they are cast for the cipher and for zlib.
constexpr std::size_t kMaxInflated = std::size_t{1} << 30;

// What the command line asked for. Without a key the bytes are taken as they are, and an empty
// path means that no file was named.
struct Options {
    std::optional<mox::CipherKey> key;
    bool inflate = false;
    bool bareValue = false;
    long maxLines = 100000;
    std::string path;
};

// Returns 2, the exit status for a bad command line; failures to read, inflate or decode the file
// end with 1.
int usage() {
    std::fprintf(
        stderr,
        "usage: amf-dump [--key record|outgoing|incoming|HEX] [--inflate] [--value] [--max-lines N] FILE\n"
        "  --key      decipher first (XXTEA; HEX is 32 hexadecimal digits)\n"
        "  --inflate  inflate a zlib or gzip stream before reading\n"
        "  --value    the file is one AMF3 value, not a packet\n");
    return 2;
}

// A line count: decimal digits only, at least 1.
bool readCount(const char* text, long& out) {
    const char* end = text + std::strlen(text);
    long value = 0;
    auto [stop, ec] = std::from_chars(text, end, value);
    // Each test turns away another kind of text: a number too large for a long sets ec, "12x"
    // stops short of the end, and from_chars accepts a minus sign, so "-5" is caught by the range.
    // On failure out keeps its value.
    if (ec != std::errc() || stop != end || stop == text || value < 1)
        return false;
    out = value;
    return true;
}

std::optional<mox::CipherKey> keyByName(const std::string& name) {
    mox::CipherKeys& keys = mox::CipherKeys::shared();
    // Loaded before a name is looked up, so the three getters answer from the environment's keys.
    // Any other word is tried as hexadecimal digits.
    keys.loadFromEnvironment();
    if (name == "record")
        return keys.getRecordKey();
    if (name == "outgoing")
        return keys.getOutgoingKey();
    if (name == "incoming")
        return keys.getIncomingKey();
    return mox::CipherKeys::parseKey(name);
}

// Appends to out in steps of 64 KiB and succeeds only if the stream's own end was reached. On
// failure error says why, and out may hold the part inflated so far.
bool inflateAll(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, std::string& error) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {  // zlib or gzip, told by the header
        error = "cannot start inflating";
        return false;
    }
    // zlib declares its input pointer without const but only reads through it.
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // Tested before each step, so the output can pass the limit by less than one step.
        if (out.size() >= kMaxInflated) {
            error = "inflated data beyond 1 GiB";
            break;
        }
        const std::size_t done = out.size();
        out.resize(done + 65536);
        // Set again in every round, because the resize may have moved the buffer.
        stream.next_out = out.data() + done;
        stream.avail_out = 65536;
        result = inflate(&stream, Z_NO_FLUSH);
        // Cuts off the unused tail. For 100000 bytes of output the second round leaves 31072 of
        // its 65536 free, and 131072 - 31072 gives the true size.
        out.resize(out.size() - stream.avail_out);
        if (result != Z_OK && result != Z_STREAM_END) {
            // When no input is left and nothing can be written, zlib reports an error without a
            // message; this happens with an empty file, hence the fallback text.
            error = std::string("inflate failed: ") + (stream.msg ? stream.msg : "truncated stream");
            break;
        }
        // Input used up with room left in the output means that the stream wants bytes that do not
        // exist. If the output is full instead, more may be pending, so the loop goes on.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            error = "inflate failed: truncated stream";
            break;
        }
    }
    // Each exit from the loop passes here, so zlib's state is released after failures too.
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

// Prints a decoded tree to standard output, one node a line, parents before children, within a
// budget of lines shared by all calls.
class Printer {
public:
    explicit Printer(long maxLines) : linesLeft_(maxLines) {}

    // The budget falls below zero only when a line is refused: with a budget of 3, three lines
    // leave 0 and count as complete, and a fourth makes it -1.
    bool truncated() const { return linesLeft_ < 0; }

    void line(int depth, const std::string& text) {
        if (--linesLeft_ < 0)
            return;
        // The empty string padded to twice the depth makes the indent.
        std::printf("%*s%s\n", depth * 2, "", text.c_str());
    }

    void value(const mox::MoxASObject* node, int depth, const std::string& label) {
        // Once the budget is overdrawn, the rest of the tree is not walked at all, which matters
        // for large packets.
        if (linesLeft_ < 0)
            return;
        // A null pointer stands for a value of type undefined, so it gets a line and is not
        // treated as an error.
        if (!node) {
            line(depth, label + "undefined");
            return;
        }
        char number[64];
        switch (node->getType()) {
            case mox::kAmfNull:
                return line(depth, label + "null");
            case mox::kAmfFalse:
                return line(depth, label + "false");
            case mox::kAmfTrue:
                return line(depth, label + "true");
            case mox::kAmfInteger:
                return line(depth, label + "integer " + std::to_string(node->getIntValue()));
            case mox::kAmfDouble:
            case mox::kAmfDate: {
                double value;
                // Copied bytewise because the node hands out an untyped pointer, which need not be
                // aligned for a double.
                std::memcpy(&value, node->getValue(), sizeof value);
                // Seventeen significant digits are enough to tell any two doubles apart, so 0.1
                // appears as 0.10000000000000001.
                std::snprintf(number, sizeof number, "%.17g", value);
                return line(depth, label + (node->getType() == mox::kAmfDate ? "date " : "double ") + number);
            }
            case mox::kAmfString:
                return line(depth,
                            label + "string " + quoted(node->getStringValue(), node->getValueLength()));
            case mox::kAmfByteArray:
                // The length is the full one even where the digits after it are cut short.
                return line(depth, label + "bytes " + std::to_string(node->getValueLength()) + " " +
                                       hex(static_cast<const unsigned char*>(node->getValue()),
                                           node->getValueLength()));
            case mox::kAmfArray:
                line(depth, label + "array of " + std::to_string(node->getChildCount()));
                // Leaves the switch instead of returning, because the elements are printed by the
                // loop below, as are an object's members.
                break;
            case mox::kAmfObject: {
                std::string head = label + "object";
                if (!node->getClassName().empty()) {
                    head += " " + quoted(node->getClassName().data(), node->getClassName().size());
                }
                if (node->isDynamic())
                    head += " (dynamic)";
                line(depth, head + " with " + std::to_string(node->getChildCount()) + " members");
                break;
            }
        }
        for (std::size_t i = 0; i < node->getChildCount(); ++i) {
            const mox::MoxASObject* child = node->getChildAt(i);
            std::string childLabel;
            // Elements of an array go by their index, such as [0], even if they carry a name; so
            // does an object's member whose name is empty.
            if (node->getType() == mox::kAmfArray || child->getMemberName().empty()) {
                // Appended, not "[" + text: GCC 12 at -O3 reports a false overlap in "literal" + temporary
                // string.
                childLabel = std::string("[").append(std::to_string(i)).append("] ");
            } else {
                childLabel = quoted(child->getMemberName().data(), child->getMemberName().size()) + ": ";
            }
            value(child, depth + 1, childLabel);
        }
    }

    // Takes a length rather than relying on a terminator, since the text may contain zero bytes.
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
    static std::string quoted(const char* text, std::size_t size) {
        std::string out = "\"";
        for (std::size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                // Control characters are spelled out: a newline would break the one-line layout,
                // and a zero byte would end the text early when line() prints it as a C string.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out + "\"";
    }

    static std::string hex(const unsigned char* bytes, std::size_t size) {
        std::string out;
        char digits[4];
        // At most 32 bytes, that is 64 digits, are shown; the dots mark anything longer.
        for (std::size_t i = 0; i < size && i < 32; ++i) {
            std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
            out += digits;
        }
        if (size > 32)
            out += "...";
        return out;
    }

private:
    long linesLeft_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails this test and ends in the usage text,
        // so argv is not read past its end.
        if (arg == "--key" && i + 1 < argc) {
            options.key = keyByName(argv[++i]);
            if (!options.key) {
                std::fprintf(stderr, "amf-dump: unknown key %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--inflate") {
            options.inflate = true;
        } else if (arg == "--value") {
            options.bareValue = true;
        } else if (arg == "--max-lines" && i + 1 < argc) {
            if (!readCount(argv[++i], options.maxLines)) {
                std::fprintf(stderr, "amf-dump: --max-lines wants a whole number of lines, not \"%s\"\n",
                             argv[i]);
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-' && options.path.empty()) {
            // Only the first plain word is the path; a second one falls through to the usage text.
            options.path = arg;
        } else {
            return usage();
        }
    }
    if (options.path.empty())
        return usage();

    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::readFile(options.path, bytes, &error, kMaxInflated)) {
        std::fprintf(stderr, "amf-dump: cannot read %s\n", error.c_str());
        return 1;
    }
    if (options.key)
        mox::xxtea(bytes.data(), static_cast<int>(bytes.size()), false, *options.key);
    // Inflating has to follow deciphering, because the bytes form a compressed stream only after
    // the cipher is taken off.
    if (options.inflate) {
        std::vector<std::uint8_t> inflated;
        std::string error;
        if (!inflateAll(bytes, inflated, error)) {
            std::fprintf(stderr, "amf-dump: %s\n", error.c_str());
            return 1;
        }
        bytes.swap(inflated);
    }

    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(bytes.data(), bytes.size());
    Printer printer(options.maxLines);
    if (options.bareValue) {
        const mox::MoxASObject* node = codec->getASObject();
        // The error is asked for separately because a null node alone may be a valid undefined
        // value.
        if (codec->hasError()) {
            std::fprintf(stderr, "amf-dump: %s\n", codec->getError().c_str());
            return 1;
        }
        printer.value(node, 0, "");
    } else {
        const mox::MoxAMFMessage* message = codec->outputMessage();
        if (!message) {
            std::fprintf(stderr, "amf-dump: %s\n", codec->getError().c_str());
            return 1;
        }
        printer.line(0, "version " + std::to_string(message->getVersion()));
        for (std::size_t i = 0; i < message->getHeaderCount(); ++i) {
            // The message gives its headers through the call operator and its bodies through the
            // index operator.
            const mox::MoxAMFMessageHeader* header = (*message)(i);
            printer.line(0, "header " + Printer::quoted(header->getName().data(), header->getName().size()) +
                                (header->getMustUnderstand() ? " (must understand)" : ""));
            printer.value(header->getValue(), 1, "");
        }
        for (std::size_t i = 0; i < message->getBodyCount(); ++i) {
            const mox::MoxAMFMessageBody* body = (*message)[i];
            printer.line(0, "body target " +
                                Printer::quoted(body->getTarget().data(), body->getTarget().size()) +
                                " response " +
                                Printer::quoted(body->getResponse().data(), body->getResponse().size()));
            printer.value(body->getValue(), 1, "");
        }
    }
    if (printer.truncated())
        std::fprintf(stderr, "amf-dump: output cut after %ld lines\n", options.maxLines);
    // Leftover bytes bring a notice but no failure. It goes to standard error, so a redirected
    // dump holds only the tree.
    if (codec->getAvailable() > 0) {
        std::fprintf(stderr, "amf-dump: %zu bytes after the packet were not read\n", codec->getAvailable());
    }
    // Drained last, after the final use of the codec and the message, which are not released by
    // hand.
    engine::AutoreleasePool::current().drain();
    return 0;
}
