#pragma once
// The frame's side of TCheckerFrame: registered while the frame runs, it
// hands the site checker's windows the settings, the site trees and the
// search index of the frame.

class TSetupModel;
struct TMainSettings;

// Registers the running frame (Frame()) with its settings for the checker
// (the start of the frame); both settings outlive the registration.
void RegisterFrameForChecker(TSetupModel& setup, const TMainSettings& main);
// Takes the registration back (the end of the frame).
void UnregisterFrameForChecker();
