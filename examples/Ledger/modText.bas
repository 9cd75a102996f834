Attribute VB_Name = "modText"
Option Explicit

' Pads or cuts a text to a fixed width, for the printed statement.
Public Function FixWidth(ByVal Text As String, ByVal Width As Integer, _
                         Optional ByVal AlignRight As Boolean = False) As String
    If Len(Text) >= Width Then
        FixWidth = Left$(Text, Width)
    ElseIf AlignRight Then
        FixWidth = Space$(Width - Len(Text)) & Text
    Else
        FixWidth = Text & Space$(Width - Len(Text))
    End If
End Function

' Formats an amount the way the statement shows it: 1,234.50 or (1,234.50).
Public Function FormatAmount(ByVal Amount As Currency) As String
    Dim s As String
    s = Format$(Abs(Amount), "#,##0.00")
    If Amount < 0 Then s = "(" & s & ")"
    FormatAmount = s
End Function

' Splits "key=value" into its two halves; False when there is no "=".
Public Function SplitPair(ByVal Pair As String, Key As String, Value As String) As Boolean
    Dim p As Integer
    p = InStr(Pair, "=")
    If p = 0 Then Exit Function
    Key = Trim$(Left$(Pair, p - 1))
    Value = Trim$(Mid$(Pair, p + 1))
    SplitPair = True
End Function

' Joins the non-empty items of a list with a separator.
Public Function JoinParts(ByVal Separator As String, Parts() As String) As String
    Dim i As Integer
    Dim sResult As String
    For i = LBound(Parts) To UBound(Parts)
        If Len(Parts(i)) > 0 Then
            If Len(sResult) > 0 Then sResult = sResult & Separator
            sResult = sResult & Parts(i)
        End If
    Next
    JoinParts = sResult
End Function

' Counts the words of a text ("Dim" inside this string is not a declaration).
Public Function WordCount(ByVal Text As String) As Long
    Static sLast As String
    Static lLast As Long
    Dim aWords() As String
    If Text = sLast Then
        WordCount = lLast
        Exit Function
    End If
    aWords = Split(Trim$(Text), " ")
    lLast = UBound(aWords) + 1
    sLast = Text
    WordCount = lLast
End Function

' Whether Text holds nothing but blanks. Its only "On Error" stands in a
' Rem comment: it has no error handling of its own.
Public Function IsBlank(ByVal Text As String) As Boolean
    Rem On Error Resume Next was here once; Trim$ cannot fail
    IsBlank = Len(Trim$(Text)) = 0
End Function

' The hint shown when an import fails. Its only "On Error" is inside a
' string literal, which is no statement.
Public Function ImportHint(ByVal FileName As String) As String
    ImportHint = "Check " & FileName & ": the importer stops at the first error " & _
                 "(it has no On Error Resume Next)"
End Function

' Removes the work file. Its only error statement stands after Then on a
' one-line If; a comment continued onto a second line _
  names On Error Resume Next, which is still the comment.
Public Sub Tidy(ByVal Force As Boolean)
    If Force Then On Error Resume Next
    Kill "ledger.tmp"
End Sub

' Its handler is set after a label on the same line, the old way.
Public Function SafeRatio(ByVal a As Double, ByVal b As Double) As Double
Start: On Local Error GoTo Failed
    SafeRatio = a / b
    Exit Function
Failed:
    SafeRatio = 0
End Function
