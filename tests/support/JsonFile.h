#pragma once

// The sample content's JSON sources read in tests. Header only.

#include <gtest/gtest.h>
#include <json/reader.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace testsupport {

// The parsed text; a null value, with a test failure naming where the text came from, when it is not JSON.
inline Json::Value parseJson(const std::string& text, const std::string& where = {}) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string error;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &error))
        << where << ": " << error;
    return value;
}

inline Json::Value readJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path << " cannot be read";
    return parseJson({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, path);
}

}  // namespace testsupport
