/*
 * Checks JSON tables and converts them into a MoxASObject tree. readFolder passes each file to
 * addTable, which stores the rows only once all of them have passed; root then builds a fresh tree
 * from the stored rows, with toNode recursing through nested values. The checks come first because
 * root reads each gid as an integer without testing it again.
 */
#include "content/tools/TablePacker.h"

#include "engine/base/Array.h"
#include "engine/core/JsonReader.h"
#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

namespace {

mox::MoxASObject* doubleNode(double value) {
    mox::MoxASObject* node = mox::MoxASObject::create();
    node->setValue<double>(value);
    return node;
}

}  // namespace

bool TablePacker::readFolder(const std::string& dir, std::string& error) {
    // This order becomes the order of the members in root. Tables added before a failure stay in
    // tables_.
    for (const char* name : GameConfig::tableNames()) {
        std::string path = dir + "/" + name + ".json";
        Json::Value source;
        if (!engine::readJsonFile(path, source, &error))
            return false;
        if (!addTable(name, source, error)) {
            error = path + ": " + error;
            return false;
        }
    }
    return true;
}

bool TablePacker::addTable(const std::string& name, const Json::Value& source, std::string& error) {
    if (!source.isObject() || !source["rows"].isArray()) {
        error = "a table is an object with a \"rows\" list";
        return false;
    }
    // The "table" member is optional; when present it has to agree with the name asked for.
    if (source.isMember("table") && source["table"].asString() != name) {
        error = "the file holds table " + source["table"].asString() + ", not " + name;
        return false;
    }
    const Json::Value& rows = source["rows"];
    for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
        if (!rows[i].isObject() || !rows[i]["gid"].isInt()) {
            error = "row " + std::to_string(i) + " is not an object with an integer \"gid\"";
            return false;
        }
    }
    tables_.emplace_back(name, rows);
    return true;
}

mox::MoxASObject* TablePacker::root() const {
    mox::MoxASObject* root = mox::MoxASObject::objectWithoutClassName(tables_.size());
    for (const auto& [name, rows] : tables_) {
        mox::MoxASObject* table = mox::MoxASObject::objectWithoutClassName(rows.size());
        for (const Json::Value& row : rows) {
            mox::MoxASObject* node = toNode(row);
            // A row with gid 1001 becomes the member "1001" and still carries its own gid member.
            node->setMemberName(std::to_string(row["gid"].asInt()));
            table->getChildren()->addObject(node);
        }
        table->setMemberName(name);
        root->getChildren()->addObject(table);
    }
    return root;
}

mox::MoxASObject* TablePacker::toNode(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return mox::MoxASObject::create();
        case Json::booleanValue: {
            mox::MoxASObject* node = mox::MoxASObject::create();
            node->setValue<bool>(value.asBool());
            return node;
        }
        case Json::intValue:
        case Json::uintValue:
            // isInt tests for the 32-bit range: 2147483647 stays an integer, 2147483648 becomes a
            // double.
            if (value.isInt())
                return mox::MoxASObject::objectWithInt(value.asInt());
            return doubleNode(value.asDouble());
        // Chosen by the stored type, so 2.0 stays a double though it is a whole number.
        case Json::realValue:
            return doubleNode(value.asDouble());
        case Json::stringValue:
            return mox::MoxASObject::objectWithString(value.asCString(), -1);
        case Json::arrayValue: {
            mox::MoxASObject* list = mox::MoxASObject::objectArrayWithCapacity(value.size());
            for (const Json::Value& element : value)
                list->getChildren()->addObject(toNode(element));
            return list;
        }
        case Json::objectValue: {
            mox::MoxASObject* object = mox::MoxASObject::objectWithoutClassName(value.size());
            for (const std::string& key : value.getMemberNames()) {
                // Applies at every depth, since nested objects come back through here; a key
                // "_note" goes with its whole value. An empty key is kept.
                if (!key.empty() && key[0] == '_')
                    continue;
                mox::MoxASObject* member = toNode(value[key]);
                member->setMemberName(key);
                object->getChildren()->addObject(member);
            }
            return object;
        }
    }
    return mox::MoxASObject::create();
}
