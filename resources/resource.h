// Resource numbers of client.exe, shared by the resource script (client.rc) and the C++ code.
#ifndef MORNIX_RESOURCES_RESOURCE_H_
#define MORNIX_RESOURCES_RESOURCE_H_

// Strings.
#define IDS_APP_TITLE 103  // frame window title, "Mornix桌面客户端"

// Number 109 is both the frame window's menu and the string naming its window class ("CEFCLIENT").
#define IDC_CEFCLIENT 109

// About box (dialog) and its icon control; the text is an unnamed static (IDC_STATIC).
#define IDD_ABOUTBOX 103
#define IDC_ABOUT_ICON 2

// Icons: application icon (window class, about box) and the class's small icon.
#define IDI_CEFCLIENT 107
#define IDI_SMALL 108

// Menu commands.
#define IDM_REFRESH 32774
#define IDM_ABOUT 32775

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#endif  // MORNIX_RESOURCES_RESOURCE_H_
