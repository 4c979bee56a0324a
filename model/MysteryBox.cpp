#include "model/MysteryBox.h"

#include "model/ModelKeyTable.h"

MysteryBox::~MysteryBox() = default;

MysteryBox* MysteryBox::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<MysteryBox>;
    static const K keys = {
        K::integer<&MysteryBox::nextOpenBoxTime1>("nextOpenBoxTime1"),
        K::integer<&MysteryBox::nextOpenBoxTime2>("nextOpenBoxTime2"),
        K::integer<&MysteryBox::lastOpenBoxTime1>("lastOpenBoxTime1"),
        K::integer<&MysteryBox::lastOpenBoxTime2>("lastOpenBoxTime2"),
        K::integer<&MysteryBox::openTime1>("openTime1"),
        K::integer<&MysteryBox::openTime2>("openTime2"),
    };
    return keys.create(node);
}
