Attribute VB_Name = "modMain"
'==============================================================================
' modMain - start-up, settings and the few Windows calls the ledger needs.
'==============================================================================
Option Explicit

Private Declare Function GetTickCount Lib "kernel32" () As Long
Private Declare Function GetPrivateProfileString Lib "kernel32" _
    Alias "GetPrivateProfileStringA" (ByVal lpApplicationName As String, _
    ByVal lpKeyName As String, ByVal lpDefault As String, _
    ByVal lpReturnedString As String, ByVal nSize As Long, _
    ByVal lpFileName As String) As Long

Public Const APP_SECTION As String = "Ledger"
Public Const MAX_ACCOUNTS As Integer = 500

Public Enum LedgerError
    leNoAccount = vbObjectError + 1001
    leOverdrawn = vbObjectError + 1002
End Enum

Public Type Posting
    AccountNo As Long
    Amount As Currency
    Memo As String
End Type

Public gLedger As clsLedger
Private m_StartTicks As Long

' Entry point: loads the ledger and shows the main window.
Public Sub Main()
    Dim sFile As String
    m_StartTicks = GetTickCount()
    Set gLedger = New clsLedger
    sFile = ReadSetting("DataFile", App.Path & "\ledger.dat")
    gLedger.Load sFile
    frmMain.Show
End Sub

' Reads one value from Ledger.ini; missing keys give the default.
Public Function ReadSetting(ByVal Key As String, Optional ByVal DefaultValue As String = "") As String
    Dim sBuffer As String
    Dim lLen As Long
    sBuffer = String$(260, vbNullChar)
    lLen = GetPrivateProfileString(APP_SECTION, Key, DefaultValue, sBuffer, _
                                   Len(sBuffer), App.Path & "\Ledger.ini")
    ReadSetting = Left$(sBuffer, lLen)
End Function

' Milliseconds since Main started.
Public Function Uptime() As Long
    Uptime = GetTickCount() - m_StartTicks
End Function

' Deletes a file if it is there; a missing file is not an error here.
Public Sub DeleteIfPresent(ByVal Path As String)
    On Error Resume Next
    Kill Path
    On Error GoTo 0
End Sub

' Totals an array of postings.
Public Function TotalOf(Postings() As Posting) As Currency
    Dim i As Long, cTotal As Currency
    For i = LBound(Postings) To UBound(Postings)
        cTotal = cTotal + Postings(i).Amount
    Next
    TotalOf = cTotal
End Function

Public Sub Pause(ByVal Milliseconds As Long): Dim t As Long: t = GetTickCount(): Do While GetTickCount() - t < Milliseconds: DoEvents: Loop: End Sub
