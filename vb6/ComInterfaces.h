// The interfaces by which the VB development environment connects an add-in,
// declared from their published descriptions (identifiers, method order and
// parameters); the COM base types come from the Windows headers.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <oaidl.h>
#include <windows.h>

namespace tnwk::vb6 {

// How the environment connected the add-in (vbext_ConnectMode, ext_ConnectMode).
enum ConnectMode : int { kAfterStartup = 0, kStartup = 1, kExternal = 2, kCommandLine = 3 };
// How it disconnects it (vbext_DisconnectMode, ext_DisconnectMode).
enum DisconnectMode : int { kHostShutdown = 0, kUserClosed = 1 };

// The connection interface of VB6's add-in designer and of the VBA editor:
// {B65AD801-ABAF-11D0-BB8B-00A0C90F2744}, a dual interface whose methods
// follow IDispatch's in this order (dispatch identifiers 1 to 5).
struct IDTExtensibility2 : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, int connectMode,
                                                   IDispatch* addInInst, SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDisconnection(int removeMode, SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) = 0;
};

// VB5's connection interface of the VBIDE library, which VB6 still connects
// add-ins by: {EF404E00-EDA6-101A-8DAF-00DD010F7EBB}, in the order the
// environment's documentation lists its members.
struct IDTExtensibility : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* vbInst, int connectMode,
                                                   IDispatch* addInInst, SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDisconnection(int removeMode, SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) = 0;
};

extern const IID kIidDTExtensibility2;
extern const IID kIidDTExtensibility;

// The environment's command bars (Office's object model, as VBIDE exposes
// it): CommandBarControls.Add(Type) with msoControlButton adds a button.
inline constexpr long kMsoControlButton = 1;
// The events of one command bar control, as VBE.Events.CommandBarEvents(ctrl)
// gives them: a connection point for the dispinterface
// _dispCommandBarControlEvents {0002E131-0000-0000-C000-000000000046}, whose
// one member is Click (dispatch identifier 1) with the arguments
// (CommandBarControl As Object, ByRef handled As Boolean, ByRef CancelDefault
// As Boolean).
extern const IID kIidDispCommandBarControlEvents;
inline constexpr DISPID kDispIdClick = 1;

// The add-in's connection class. Its ProgID is the name VB's add-in list and
// Add-In Manager know it by.
extern const CLSID kClsidConnect;
inline constexpr wchar_t kConnectProgId[] = L"tnwk.Connect";
inline constexpr wchar_t kFriendlyName[] = L"Tarnwick Add-In";
inline constexpr wchar_t kDescription[] =
    L"Inserts structured error handling into a project's procedures and removes it again";

} // namespace tnwk::vb6
