/*
 * Fills a mail from its node through a key table that pairs each member name with a field and its
 * kind; the table is built on the first call and then reused.
 */
#include "model/GameMail.h"

#include "model/ModelKeyTable.h"

GameMail::~GameMail() = default;

GameMail* GameMail::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<GameMail>;
    static const K keys = {
        K::integer<&GameMail::read>("read"),         K::integer<&GameMail::isHandle>("isHandle"),
        K::integer<&GameMail::sendTime>("sendTime"), K::text<&GameMail::sender>("sender"),
        K::text<&GameMail::receiver>("receiver"),    K::text<&GameMail::title>("title"),
        K::text<&GameMail::message>("message"),      K::textList<&GameMail::visibleButtons>("visibleButtons"),
    };
    return keys.create(node);
}
