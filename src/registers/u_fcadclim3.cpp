/*
 * The client editor built with false passed to ClientEditor.
 */
#include "registers/u_fcadclim3.h"

TfCadCliM3::TfCadCliM3(QWidget* owner)
    : ClientEditor(false, owner)
{
    setObjectName(QStringLiteral("fCadCliM3"));
}
