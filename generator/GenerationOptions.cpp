#include "generator/GenerationOptions.h"

#include "shell/runtime/App.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Settings.h"

namespace tnwk {

std::optional<OptionKey> FindOptionKey(std::string_view key) {
    for (const OptionKey& k : kOptionKeys)
        if (EqualsNoCase(k.Key, key)) return k;
    return std::nullopt;
}

Text ReadOptionText(std::string_view key, int defaultValue) {
    return GetSetting(App().Title, "Options", Text(key), std::to_string(defaultValue));
}

void SaveOption(std::string_view key, int value) {
    SaveSetting(App().Title, "Options", Text(key), std::to_string(value));
}

bool OptionAsBoolean(const Text& stored) {
    return Variant(stored).ToBool();
}

bool ShowProgressIsOn(const Text& stored) {
    return Variant(stored).ToDouble() == 1.0;
}

} // namespace tnwk
