#pragma once
// Files opened for the owner to edit.
#include <string>

// Opens a file in the text editor of the settings window (one argument), or
// with the desktop's opener when no editor is set. True when started.
bool OpenInTextEditor(const std::string& path);
