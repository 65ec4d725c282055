// The editor's rule dialog lives with the rule editor window.
#pragma once
#include "editor/rules/ProtocolCon.h"
