#pragma once

// Settings of the shared registry key that one program writes and another
// reads. Each is named once here, and the writer and every reader take the
// same row, so a value cannot be written under one name and looked for under
// another.

struct TSettingKey {
    const char* section;
    const char* name;
};

// The second browser, set in the site builder's settings window; the data
// manager's entry list starts it too.
inline constexpr TSettingKey kKeyBrowser2{"Setting", "fmFwSetup.EditBrowser2"};
// The text editor, set in the site builder's settings window; the record
// client and the data manager open a client definition with it.
inline constexpr TSettingKey kKeyEditor{"Setting", "fmFwSetup.Editor"};
// The site builder's user, set in its settings window; the data manager
// starts with it.
inline constexpr TSettingKey kKeyUser{"Setting", "fmKelvodra.User"};
// The entry whose client definition the designer wrote last (its user and
// name); the record client opens it when nothing else names one.
inline constexpr TSettingKey kKeyClientUser{"Setting", "fmEntry.ClientUser"};
inline constexpr TSettingKey kKeyClientName{"Setting", "fmEntry.ClientName"};
