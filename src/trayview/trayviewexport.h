#pragma once
// Symbol export of the palette library: only what carries TRAYVIEW_EXPORT is visible to the
// editor; everything else stays inside the library.

#include <QtCore/qglobal.h>

#if defined(TRAYVIEW_LIBRARY)
#define TRAYVIEW_EXPORT Q_DECL_EXPORT
#else
#define TRAYVIEW_EXPORT Q_DECL_IMPORT
#endif
