/*
 * Holds the scale models' names as Latin-1 C strings in a fixed array of kCount entries, and turns
 * them into a QStringList for the model lists, keeping the array's order so a list position
 * matches the stored index.
 */
#include "core/scale_models.h"

namespace ScaleModels {

const std::array<const char*, kCount> kNames{
    "balNenhum",
    "balFilizola",
    "balToledo",
    "balToledo2090",
    "balToledo2180",
    "balUrano",
    "balLucasTec",
    "balMagna",
    "balDigitron",
    "balMagellan",
    "balUranoPOP",
    "balLider",
    "balRinnert",
    "balMuller",
    "balSaturno",
    "balAFTS",
    "balGenerica",
    "balLibratek",
    "balMicheletti",
    "balAlfa",
    "balToledo9091_8530_8540",
    "balWeightechWT1000",
    "balMarelCG62XL",
    "balWeightechWT3000_ABS",
    "balToledo2090N",
    "balToledoBCS21",
    "balPrecision",
    "balDigitron_UL",
    "balLibratekWT3000IR",
    "balToledoTi420",
    "balWeightechWT27R_ETH",
    "balCapital",
    "balMarte",
    "balLenkeLK2500",
    "balWeighTRUTest",
    "balUranoUDC",
    "balSiciliano",
    "balTrentin",
    "balWeightechWT3000IR_ABS",
};

QStringList names()
{
    QStringList list;
    list.reserve(kCount);
    for (const char* name : kNames)
        list.append(QString::fromLatin1(name));
    return list;
}

int validIndex(int index)
{
    // A stored position of 39 or -1 falls outside 0..38 and becomes 0, no scale; 5 stays 5.
    return index >= 0 && index < kCount ? index : kNenhum;
}

} // namespace ScaleModels
