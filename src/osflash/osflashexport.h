#pragma once
// Symbol export of the firmware-updater library: only what carries OSFLASH_EXPORT is visible
// to the editor.

#include <QtCore/qglobal.h>

#if defined(OSFLASH_LIBRARY)
#define OSFLASH_EXPORT Q_DECL_EXPORT
#else
#define OSFLASH_EXPORT Q_DECL_IMPORT
#endif
