/*
 * Keeps one process-wide picker in a function-local static; installing replaces it, and an empty
 * one makes pickFilterClient report Unavailable.
 */
#include "reports/client_filter_picker.h"

namespace {

ClientFilterPicker& installed()
{
    static ClientFilterPicker picker;
    return picker;
}

} // namespace

void setClientFilterPicker(ClientFilterPicker picker)
{
    installed() = std::move(picker);
}

ClientPick pickFilterClient(QWidget* dialog)
{
    if (!installed())
        return {};
    return installed()(dialog);
}
