// Deciphers, inflates and decodes a configuration package and prints its tables with their row counts,
// then every member of the chosen rows.
// Usage: farm-dump-config-package <package.amf> [Table:id ...]
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/core/ReadFile.h"
#include "model/ConfigPackage.h"
#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

namespace {

// Turns a node into one line of text, calling itself for the children of arrays and objects, so an
// object with an array inside reads {id: 5, tags: [1, 2]}. Only object children get their member
// name in the text; a kind without a case is shown by its number.
std::string describe(const mox::MoxASObject* node) {
    switch (node->getType()) {
        case mox::kAmfNull:
            return "null";
        case mox::kAmfFalse:
            return "false";
        case mox::kAmfTrue:
            return "true";
        case mox::kAmfInteger:
            return std::to_string(node->getIntValue());
        case mox::kAmfDouble:
            // std::to_string prints six decimals: 0.5 becomes 0.500000, and a value below half a
            // millionth shows as zero.
            return std::to_string(node->getDoubleValue());
        case mox::kAmfString:
            return std::string("\"") + node->getStringValue() + "\"";
        case mox::kAmfArray:
        case mox::kAmfObject: {
            bool isObject = node->getType() == mox::kAmfObject;
            std::string text = isObject ? "{" : "[";
            for (std::size_t i = 0; i < node->getChildCount(); ++i) {
                const mox::MoxASObject* child = node->getChildAt(i);
                if (i > 0)
                    text += ", ";
                if (isObject)
                    text += std::string(child->getMemberName()) + ": ";
                text += describe(child);
            }
            return text + (isObject ? "}" : "]");
        }
        default:
            return "<kind " + std::to_string(node->getType()) + ">";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <package.amf> [Table:id ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::readFile(argv[1], bytes, &error)) {
        std::fprintf(stderr, "cannot read %s\n", error.c_str());
        return 1;
    }
    std::vector<std::uint8_t> packet;
    // decipher works on bytes in place and inflate reads the result, so the two must run in this
    // order; the || skips the second when the first fails, and error keeps its text.
    if (!ConfigPackage::decipher(bytes, error) || !ConfigPackage::inflate(bytes, packet, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::RefPtr<mox::MoxASObject> root = ConfigPackage::decode(packet, error);
    // A failed decode leaves root null and result empty, and the message then comes from error;
    // when build fails it comes from result.error.
    ConfigLoadResult result = root ? ConfigPackage::build(root.get()) : ConfigLoadResult{};
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", root ? result.error.c_str() : error.c_str());
        return 1;
    }
    std::printf("%zu bytes, %zu inflated, %zu of %zu tables\n", bytes.size(), packet.size(),
                result.tables->count(), GameConfig::kTableCount);
    // Goes through the names GameConfig knows rather than the tables that were loaded, so an
    // absent table shows up as missing.
    for (const char* name : GameConfig::tableNames()) {
        auto* table = static_cast<engine::Dictionary*>(result.tables->objectForKey(name));
        if (table == nullptr) {
            std::printf("  %-22s missing\n", name);
        } else {
            std::printf("  %-22s %zu rows\n", name, table->count());
        }
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        std::string choice = argv[i];
        // The rows are looked up in the decoded tree, not in the built tables, so the members
        // print as the package holds them. A choice such as Table:12 splits at its first colon
        // into the table name and row 12; without a colon table stays null and the choice is
        // reported as no such row.
        std::size_t colon = choice.find(':');
        mox::MoxASObject* table =
            colon == std::string::npos ? nullptr : root->valueForKey(choice.substr(0, colon));
        mox::MoxASObject* row = table == nullptr ? nullptr : table->valueForKey(choice.substr(colon + 1));
        if (row == nullptr) {
            std::printf("%s: no such row\n", choice.c_str());
            status = 1;
            continue;
        }
        std::printf("%s:\n", choice.c_str());
        for (std::size_t k = 0; k < row->getChildCount(); ++k) {
            const mox::MoxASObject* member = row->getChildAt(k);
            std::printf("  %s = %s\n", std::string(member->getMemberName()).c_str(),
                        describe(member).c_str());
        }
    }
    root = nullptr;
    result.tables = nullptr;
    engine::AutoreleasePool::current().drain();
    return status;
}
