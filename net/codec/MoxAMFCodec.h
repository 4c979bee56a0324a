#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/codec/MoxBuffer.h"
#include "net/codec/MoxNodeIndex.h"

namespace mox {

class MoxASObject;
class MoxAMFMessage;

// Reads and writes AMF packets (an AMF0 envelope of version 3 whose values are AMF3) in its own
// buffer. "output" operations read from the buffer, "input" operations write into it. One codec
// serves one packet: each reader and writer makes its own.
//
// Reading is bounds-checked: a packet that is truncated, refers outside its reference tables, refers
// to an object that contains the reference, nests deeper than kMaxDepth, repeats more than
// kMaxExpandedValues values through references, has a length beyond the data or an unreadable marker
// is refused: the reader returns null and getError() says why.
class MoxAMFCodec : public MoxBuffer {
public:
    static constexpr int kMaxDepth = 128;  // nesting of arrays and objects
    // Values a packet may stand for once its object references are followed (a configuration
    // package has under a million).
    static constexpr std::uint32_t kMaxExpandedValues = 1u << 24;
    // Bytes a codec reads from (its tables note places in them with 32 bits).
    static constexpr std::size_t kMaxPacketBytes = 0xFFFFFFFFu;

    static MoxAMFCodec* create();  // auto-released, empty
    ~MoxAMFCodec() override;

    // Reads one packet from the read position; a new auto-released message, or null on error.
    MoxAMFMessage* outputMessage();
    // Reads one packet from bytes the caller holds during the call, without copying them in first (a
    // configuration package is megabytes). The buffer and its read position are left as they are.
    MoxAMFMessage* outputMessage(const std::uint8_t* bytes, std::size_t length);
    // Reads one AMF3 value (marker and data). Null for an undefined value (no error) or on error.
    MoxASObject* getASObject();
    bool hasError() const { return !error_.empty(); }
    const std::string& getError() const { return error_; }

    // Writes a packet into the buffer from position 0 (only the first body, as the server reads it).
    void inputMessage(const MoxAMFMessage* message);
    // Writes one AMF3 value.
    void inputASObject(const MoxASObject* node);

    // The lower writers.
    void inputVarInt(std::uint32_t value);  // U29 of the low 29 bits
    void inputAMFInt(int value);            // integer marker and U29
    // AMF3 text (U29 length << 1 | 1 and the bytes) when amf3, else a 2-byte big-endian length.
    void inputUTFString(std::string_view text, bool amf3);
    void inputStringObject(const MoxASObject* node);

private:
    friend class MoxAMFReader;
    MoxAMFCodec() = default;

    struct Traits {
        std::string_view className;
        std::uint32_t firstSealed = 0;  // index into traitNames_
        std::uint32_t sealedCount = 0;
        bool dynamic = false;
        bool externalizable = false;
    };
    MoxAMFMessage* readMessage(const std::uint8_t* bytes, std::size_t from, std::size_t length, bool own);
    static bool holdsUnnamedChildren(const MoxASObject* node);
    void inputNamedMembers(const MoxASObject* node);
    void inputMixedArray(const MoxASObject* node);
    void clearTables();
    void clearWriteTables();
    // Room in the read tables for a packet of that many bytes.
    void reserveTables(std::size_t bytes);

    std::string error_;
    // Read tables. Texts point into this codec's buffer; tablesGeneration_ records the storage they
    // point into, and the tables are dropped when the bytes move. The objects are not retained: while
    // a packet is read its tree holds them, and the values getASObject handed out are held in held_.
    std::vector<MoxASObject*> objects_;
    struct TextSpan {
        std::uint32_t offset;  // from the start of the stored bytes
        std::uint32_t length;
    };
    std::vector<TextSpan> strings_;
    std::vector<Traits> traits_;
    std::vector<std::string_view> traitNames_;
    std::vector<MoxASObject*> held_;  // retained
    std::uint64_t tablesGeneration_ = 0;
    // The tree being read: values read and not yet in their container, each holding its creation
    // reference, and the containers being read (innermost last), to be released if the read fails.
    struct Open {
        MoxASObject* node;
        std::size_t firstChild;  // index into pending_
        // Values that the containers among its children hold, beyond the children themselves.
        std::uint64_t repeated;
        std::string_view className;
    };
    std::vector<MoxASObject*> pending_;  // storage of the reader's stack (its size is the capacity)
    std::vector<Open> open_;
    // Write tables: string nodes written inline, by identity, with their index in the reader's
    // string table; and the number of texts that table holds so far.
    MoxNodeIndex writtenStrings_;
    std::uint32_t writtenTexts_ = 0;
};

}  // namespace mox
