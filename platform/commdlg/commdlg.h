// The common file dialogs: "Open" and "Save As", run modally over a Linux file system.
// The record, its flags and error codes keep their documented names and values; the
// dialog's controls are found by their documented ids wherever a template puts them.
#pragma once

#include "platform/types.h"

namespace w16 {

// A hook sees every message of the dialog first; a nonzero answer means it handled it
// (for WM_CTLCOLOR the answer is the brush to use).
using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize = 0;    // sizeof(OPENFILENAME); any other value fails (CDERR_STRUCTSIZE)
  HWND hwndOwner = 0;       // disabled while the dialog runs
  HINSTANCE hInstance = 0;  // where lpTemplateName is found (OFN_ENABLETEMPLATE)
  // Pairs of description and pattern ("Bitmap Files\0*.bmp;*.dib\0"), ended by an empty
  // string. Patterns are separated by ';' and matched without regard to case.
  LPCSTR lpstrFilter = nullptr;
  LPSTR lpstrCustomFilter = nullptr;  // a user-defined pair kept between uses, or none
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;          // 1-based pair of lpstrFilter; 0 selects the first; written back
  LPSTR lpstrFile = nullptr;       // in: initial name or path; out: the chosen full path
  DWORD nMaxFile = 0;              // size of lpstrFile in bytes, the terminating zero included
  LPSTR lpstrFileTitle = nullptr;  // out: the chosen name without its directory, or none
  DWORD nMaxFileTitle = 0;
  LPCSTR lpstrInitialDir = nullptr;  // where the dialog starts, or none
  LPCSTR lpstrTitle = nullptr;       // replaces the template's caption when given
  DWORD Flags = 0;                   // OFN_*
  UINT nFileOffset = 0;              // out: offset of the name in lpstrFile
  UINT nFileExtension = 0;           // out: offset of the extension (after the '.'), or of the end
  LPCSTR lpstrDefExt = nullptr;      // appended to a name typed without extension ("bmp")
  LPARAM lCustData = 0;              // passed to the hook with WM_INITDIALOG (in the record)
  LPOFNHOOKPROC lpfnHook = nullptr;  // OFN_ENABLEHOOK
  LPCSTR lpTemplateName = nullptr;   // OFN_ENABLETEMPLATE: the template's name in hInstance
};
using LPOPENFILENAME = OPENFILENAME*;

// ---- Flags -----------------------------------------------------------------------------
constexpr DWORD OFN_READONLY = 0x00000001;         // in and out: the read-only box is ticked
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;  // save: ask before replacing a file
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;     // hide the read-only box
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;      // keep the process's current directory
constexpr DWORD OFN_SHOWHELP = 0x00000010;         // show the Help button
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

// ---- Error codes (CommDlgExtendedError) ------------------------------------------------
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_GENERALCODES = 0x0000;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
constexpr DWORD CDERR_LOADSTRFAILURE = 0x0005;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
constexpr DWORD CDERR_LOCKRESFAILURE = 0x0008;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD CDERR_REGISTERMSGFAIL = 0x000C;
constexpr DWORD FNERR_FILENAMECODES = 0x3000;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// ---- Control ids of the dialog's templates ---------------------------------------------
constexpr int stc1 = 1088;  // the current directory
constexpr int stc2 = 1089;  // "List Files of Type:" label
constexpr int stc3 = 1090;  // "File Name:" label
constexpr int stc4 = 1091;  // "Drives:" label
constexpr int lst1 = 1120;  // the files
constexpr int lst2 = 1121;  // the directories
constexpr int cmb1 = 1136;  // the file types (filter descriptions)
constexpr int cmb2 = 1137;  // the drives (places to start from)
constexpr int edt1 = 1152;  // the file name
constexpr int pshHelp = 1038;
constexpr int chx1 = 1040;  // "Read Only"

// ---- Calls -----------------------------------------------------------------------------
// Run the dialog modally over `hwndOwner`. Nonzero when the user chose a file: lpstrFile
// holds its full path (the bytes of the name on disk), lpstrFileTitle its name, and
// nFileOffset, nFileExtension and nFilterIndex are set. 0 when the user cancelled
// (CommDlgExtendedError gives 0) or on failure (CommDlgExtendedError gives the reason).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
// The reason the last call failed, 0 when it succeeded or was cancelled.
DWORD CommDlgExtendedError();

}  // namespace w16
