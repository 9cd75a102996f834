Attribute VB_Name = "modReport"
Option Explicit

Private Type ReportLine
    Name As String
    Count As Long
End Type

Public Enum ReportKind
    rkShort = 0
    rkLong = 1
End Enum

Public Function PrintReport(ByVal Kind As ReportKind, Optional ByVal Title As String = "Stock (all)") As Boolean
    Dim r As ReportLine
    Dim i As Integer, total As Long
    r.Name = Title
    For i = 1 To 3
        total = total + i
    Next i
    If Kind = rkLong Then
        Debug.Print r.Name; total
    ElseIf Kind = rkShort Then
        Debug.Print total
    Else
        Debug.Print "?"
    End If
    With r
        .Count = total
    End With
    PrintReport = True
End Function

Public Function Percent(ByVal Part As Double, ByVal Whole As Double) As Double
1   If Whole = 0 Then GoTo 3
2   Percent = Part / Whole * 100
3   Exit Function
End Function

' Numbered with labels as an old conversion tool left them: a colon after each number.
Public Function Clamp(ByVal v As Long, ByVal lo As Long, ByVal hi As Long) As Long
10: If v < lo Then v = lo: GoTo 30
20: If v > hi Then Debug.Print "Clamped: " & v: v = hi
30: Clamp = v
End Function

' Closed by End Function since the old editor; the project builds all the same.
Public Property Get ReportTitle() As String
    Dim t As String
    t = "Stock"
    ReportTitle = t
End Function

Public Sub Quiet()
    On Error Resume Next
    Kill "stock.tmp"
    On Error GoTo 0
End Sub

Public Sub OneLiner(): Debug.Print "one": End Sub

Public Sub Empty1()
End Sub

' Rem where a statement may begin: after a line number, after a one-line If's Then or Else.
Public Function BinCount(ByVal n As Long) As Long
10  BinCount = n
20  Rem counted once: End Function stays below
30  If n < 0 Then Rem negative bins: none
End Function

' An apostrophe inside a string, and a Dim that only a Rem comment names.
Public Sub NoteStock(ByVal qty As Long)
	Dim label As String
	label = "it's " & qty
	Dim after As Long
	Rem Dim ghost As Long
	If qty < 0 Then Debug.Print "short" Else Rem enough on hand
	after = qty + 1
	Debug.Print label, after
End Sub
