// Resource identifiers of Tovrek2010, shared by tovrek.rc and the C++ code.
// Plain #defines only, so that the resource compiler reads this file as well.
//
// Ranges:   1-99    icons and cursors
//         100-199   pictures (RCDATA, JPEG bytes as stored)
//         200-299   string tables and other data
// Menus and window layouts are built in code and have no resources.
#ifndef TOVREK_RESOURCE_IDS_H
#define TOVREK_RESOURCE_IDS_H

// The program icon: 16, 32, 48 and 256 pixel images; every window and the tray show it.
#define IDI_APP 1

// The common background picture shared by every window that has one.
#define IDR_BACKGROUND 101
// The task panel's own picture.
#define IDR_TASKPANEL 102

#endif  // TOVREK_RESOURCE_IDS_H
