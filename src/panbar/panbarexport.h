#pragma once
// Symbol export of the scroll-bar library: only what carries PANBAR_EXPORT is visible to the
// editor.

#include <QtCore/qglobal.h>

#if defined(PANBAR_LIBRARY)
#define PANBAR_EXPORT Q_DECL_EXPORT
#else
#define PANBAR_EXPORT Q_DECL_IMPORT
#endif
