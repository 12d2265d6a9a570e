#pragma once
// The record client's debug dumps of the client definition read into the log
// window: its item table and the input panel's one-line inputs.
struct TCltDef;
class TCltPanel;

// "ArInput": the count of inputs, then one line per item (kind, control,
// attribute, list position, option, field); the log window is shown.
void DumpArInput(const TCltDef& def);
// "AcText": the text of each one-line input of the panel, in the order of
// the definition's controls; a password item's value shows as "********".
void DumpAcText(const TCltDef& def, const TCltPanel& panel);
