#pragma once

#include <QString>

#include <array>

// The settings the settings window stores through the web service, one
// tracked item each. An item is marked changed when the user changes its
// control (or picks a valid image, or confirms a new password) and only the
// marked items travel to "cadParam.php".

// Who owns an item's row.
enum class ItemOwner : int {
    Unidade = 0, // PARAMETRO_UNI
    Usuario = 1, // PARAMETRO_USR of the logged user
    Senha = 2,   // the logged user's password in USUARIO
};

struct dados_itemChanged {
    ItemOwner owner = ItemOwner::Unidade;
    bool changed = false;
    bool hasFile = false; // the value is a file name and the row carries the file
    QString key;
    QString value;     // what is sent
    QString localFile; // the picked image file, full path
};

namespace ConfigItem {
enum : int {
    op_ValAuto = 0,
    nmLic = 1,
    cnpjLic = 2,
    foneLic = 3,
    end1Lic = 4,
    end2Lic = 5,
    end3Lic = 6,
    url1Lic = 7,
    logoLic_S = 8,
    logoLic_L = 9,
    logoLic_BMP = 10,
    DS_SENHA = 11,
    logoLic_Aterr = 12,
    Signat_Aterr = 13,
};
inline constexpr int kCount = 14;
// Items 1 to 7 are the firm's texts, shown in the edits "ed_" + key.
inline constexpr int kFirstFirmText = nmLic;
inline constexpr int kLastFirmText = url1Lic;
} // namespace ConfigItem

using TrackedItems = std::array<dados_itemChanged, ConfigItem::kCount>;

// The 14 items as the window starts them: nothing changed, the file items
// holding their fixed file names.
TrackedItems buildTrackedItems();

bool anyItemChanged(const TrackedItems& items);

// The index of the item of that owner and key; -1 when there is none.
int trackedItemIndex(const TrackedItems& items, ItemOwner owner, const QString& key);
