/*
 * Hands a file to the editor named in the settings, treating missing settings like an empty editor
 * name, which selects the desktop's opener.
 */
#include "sitebuilder/designer/TextEditor.h"

#include <vector>

#include "shared/core/Launcher.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

bool OpenInTextEditor(const std::string& path) {
    const TSetupModel* settings = FrameServices().Settings();
    const std::string editor = settings ? settings->EditEditor : std::string();
    return editor.empty() ? ShellOpenFile(path) : ExecProgram(editor, std::vector<std::string>{path});
}
