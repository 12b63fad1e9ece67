/*
 * Builds the fixed list of 14 tracked items and answers questions about it. The helper item sets
 * owner and key; for image items it also sets hasFile and seeds the value with the item's fixed
 * file name. Lookups scan the array by position.
 */
#include "settings/config_items.h"

#include "core/param_keys.h"

#include <algorithm>

namespace {

dados_itemChanged item(ItemOwner owner, const char* key, const char* fileName = nullptr)
{
    dados_itemChanged it;
    it.owner = owner;
    it.key = QString::fromLatin1(key);
    // Only image items pass a file name. Their value starts as that fixed name, not as a path.
    if (fileName) {
        it.hasFile = true;
        it.value = QString::fromLatin1(fileName);
    }
    return it;
}

} // namespace

TrackedItems buildTrackedItems()
{
    // The order is the index: each entry must sit at its ConfigItem number. For example, the
    // password is entry 11, between the BMP logo at 10 and logoLic_Aterr at 12.
    return {
        item(ItemOwner::Usuario, ParamUsrKey::op_ValAuto),
        item(ItemOwner::Unidade, ParamUniKey::nmLic),
        item(ItemOwner::Unidade, ParamUniKey::cnpjLic),
        item(ItemOwner::Unidade, ParamUniKey::foneLic),
        item(ItemOwner::Unidade, ParamUniKey::end1Lic),
        item(ItemOwner::Unidade, ParamUniKey::end2Lic),
        item(ItemOwner::Unidade, ParamUniKey::end3Lic),
        item(ItemOwner::Unidade, ParamUniKey::url1Lic),
        item(ItemOwner::Unidade, ParamUniKey::logoLic_S, ParamUniFile::logoLic_S),
        item(ItemOwner::Unidade, ParamUniKey::logoLic_L, ParamUniFile::logoLic_L),
        item(ItemOwner::Unidade, ParamUniKey::logoLic_BMP, ParamUniFile::logoLic_BMP),
        item(ItemOwner::Senha, "DS_SENHA"),
        item(ItemOwner::Unidade, ParamUniKey::logoLic_Aterr, ParamUniFile::logoLic_Aterr),
        item(ItemOwner::Unidade, ParamUniKey::Signat_Aterr, ParamUniFile::Signat_Aterr),
    };
}

bool anyItemChanged(const TrackedItems& items)
{
    return std::any_of(items.begin(), items.end(), [](const dados_itemChanged& it) { return it.changed; });
}

int trackedItemIndex(const TrackedItems& items, ItemOwner owner, const QString& key)
{
    // Both owner and key must match. The first matching index wins, and the scan covers all kCount
    // entries.
    for (int i = 0; i < ConfigItem::kCount; ++i)
        if (items[i].owner == owner && items[i].key == key)
            return i;
    return -1;
}
