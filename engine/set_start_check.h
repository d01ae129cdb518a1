#pragma once
// Before the wizard reads anything of the update: when disk 1 carries the set's manifest,
// info.txt and then the pictures it names must be the files the manifest lists.
#include "engine/set_verification.h"
#include "framework/cstring.h"

// Empty when the set may be used (its files match, or it carries no manifest); else the
// message to show, naming the file. folder: disk 1's, ready to take a file name.
CString CheckStartFiles(const SetVerification& set, const CString& folder);
