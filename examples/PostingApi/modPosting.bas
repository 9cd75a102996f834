Attribute VB_Name = "modPosting"
'==============================================================================
' modPosting - the errors PostingApi raises, and small helpers.
'==============================================================================
Option Explicit

Private Declare Function GetTickCount Lib "kernel32" () As Long

Public Enum PostingError
    peUnknownAccount = vbObjectError + 2001
    peOverdrawn = vbObjectError + 2002
    peClosed = vbObjectError + 2003
End Enum

' The collection key of an account.
Public Function AccountKey(ByVal AccountNo As Long) As String
    AccountKey = "A" & CStr(AccountNo)
End Function

' A numbered receipt; the counter survives from one call to the next.
Public Static Function NextReceipt() As Long
    Dim nLast As Long
    nLast = nLast + 1
    NextReceipt = nLast
End Function

' A memo as the journal shows it: line breaks kept, tabs made blanks.
Public Function MemoText(ByVal Memo As String, Optional ByVal Width As Integer = 60) As String
    Dim sOut As String
    Dim i As Long
    sOut = Replace$(Memo, vbTab, " ")
    If Len(sOut) <= Width Then
        MemoText = sOut
        Exit Function
    End If
    For i = Width To 1 Step -1
        If Mid$(sOut, i, 1) = " " Then Exit For
    Next
    If i = 0 Then i = Width
    MemoText = Left$(sOut, i) & vbCrLf & MemoText(Mid$(sOut, i + 1), Width)
End Function

' Milliseconds, for the journal's time stamps.
Public Function Ticks() As Long
    Ticks = GetTickCount()
End Function

' Checks an amount from outside; raises to the caller when it is no amount.
Public Sub RequireAmount(ByVal Value As Variant)
    Select Case VarType(Value)
    Case vbInteger, vbLong, vbCurrency, vbDouble, vbSingle, vbDecimal
        Exit Sub
    End Select
    Err.Raise 13, "PostingApi", "Not an amount: " & TypeName(Value)
End Sub
