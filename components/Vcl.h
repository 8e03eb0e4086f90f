#pragma once

// The whole component library: the form, its controls, the timer, the GIF
// picture, the application object and what meets the desktop.
#include "components/Buttons.h"
#include "components/Classes.h"
#include "components/Controls.h"
#include "components/Desktop.h"
#include "components/ExtCtrls.h"
#include "components/Forms.h"
#include "components/GIFImage.h"
#include "components/Graphics.h"
#include "components/StdCtrls.h"
#include "components/XPMan.h"
