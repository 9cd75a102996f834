Attribute VB_Name = "modStock"
' Stock keeping: the module the old team wrote with tabs, line numbers of
' their own and conditional compilation for the two builds.
Option Explicit

#Const TRACE_BUILD = 0

#If Win32 Then
Private Declare Function GetTickCount Lib "kernel32" () As Long
Private Declare Sub Sleep Lib "kernel32" (ByVal dwMilliseconds As Long)
#Else
Private Declare Function GetTickCount Lib "kernel" () As Long
#End If

Public Const STOCK_FILE As String = "stock.dat"
Private mItems As Collection
Private mLoaded As Boolean

Public Sub Main()
	Dim frm As frmStock
	Set mItems = New Collection
	LoadStock STOCK_FILE
	Set frm = New frmStock
	frm.Show
End Sub

' Reads the stock file; the old numbering serves Erl in the log.
Public Function LoadStock(ByVal Path As String, Optional ByVal Retries As Integer = 3) As Long
10      Dim f As Integer
20      Dim s As String
30      Dim n As Long
40      On Error GoTo LoadFailed
50      f = FreeFile
60      Open Path For Input As #f
70      Do While Not EOF(f)
80          Line Input #f, s
90          If Len(s) > 0 Then n = n + 1: mItems.Add s
100     Loop
110     Close #f
120     mLoaded = True
130     LoadStock = n
140     Exit Function
LoadFailed:
150     If Retries > 0 Then
160         Retries = Retries - 1
170         Resume 50
180     End If
190     LoadStock = -1
End Function

Public Function StockLevel(ByVal Name As String) As Long
	Dim i As Long
	Dim level As Long
	Dim kind As String
	For i = 1 To mItems.Count
		kind = Left$(mItems(i), 1)
		Select Case kind
			' Items first, then the packs.
			' Anything else is skipped.
		Case "I"
			level = level + 1
		Case "P"
			level = level + 10
		Case Else
		End Select
	Next i
	If level < 0 Then level = 0 Else StockLevel = level
End Function

' Every case of this one went away with the old price list.
Public Sub Reprice(ByVal Factor As Double)
    Dim kind As Integer
    kind = 1
    Select Case kind
        ' Case 1
        '     Factor = Factor * 2
        ' Case 2
        '     Factor = Factor / 2
    End Select
    If Factor > 1 Then Debug.Print "up" Else Debug.Print "down"
End Sub

Public Function Describe(ByVal Name As String, _
                         Optional ByVal Separator As String = ", ", _
                         Optional ByVal Width As Long = (40 + 2), _
                         Optional ByVal Note As String = "On Error Resume Next") As String
    Dim text As String, pad As Long
    Static calls As Long
    calls = calls + 1
    text = Name & Separator & Note
    pad = Width - Len(text)
    If pad > 0 Then text = text & Space$(pad)
    Describe = text
End Function

Public Function Total(ParamArray Amounts() As Variant) As Double
    Dim v As Variant
    Dim sum As Double
    For Each v In Amounts
        sum = sum + v
    Next
    Total = sum
End Function

Public Sub Tidy()
    Dim i As Long
#If TRACE_BUILD Then
    Dim started As Long
    Dim traceName As String
    started = GetTickCount()
#Else
    Dim started As Long
#End If
#If DEBUG_BUILD Then
    Dim debugOnly As Long
#End If
    On Error Resume Next
    For i = mItems.Count To 1 Step -1
        If Len(mItems(i)) = 0 Then mItems.Remove i
    Next
    On Error GoTo 0
    Debug.Print "tidy took"; GetTickCount() - started
End Sub

' The quiet one: its Resume Next shares a line with the test.
Public Sub DeleteFile(ByVal Path As String)
    If Len(Path) > 0 Then On Error Resume Next: Kill Path
    Debug.Print "On Error Resume Next"
End Sub

#If TRACE_BUILD Then
Public Sub Trace(ByVal Message As String, ByVal Level As Long)
#Else
Public Sub Trace(ByVal Message As String)
#End If
    Dim stamp As String
    stamp = Format$(Now, "hh:nn:ss")
    Debug.Print stamp; " "; Message
End Sub

#If TRACE_BUILD Then
Public Function BuildName() As String
    BuildName = "trace"
End Function
#Else
Public Function BuildName() As String
    BuildName = "release"
End Function
#End If

Private Sub Report(ByVal Count As Long)
    Dim line As String
    GoSub Header
    line = "Items: " & CStr(Count)
    Debug.Print line
    Exit Sub
Header:
    Debug.Print String$(20, "-")
    Return
End Sub

' A user's On Error written over several lines, each after a line without On.
Public Function SafeRatio(ByVal part As Double, ByVal whole As Double) As Double
    Dim ratio As Double
    On _
        Error _
        GoTo Failed
    ratio = part / whole
    SafeRatio = ratio
    Exit Function
Failed:
    SafeRatio = 0
End Function

Private Sub TryCount(ByVal name As String)
    Dim n As Long
    On Error Resume _
        Next
    n = Len(name) \ 0
    Debug.Print n
End Sub

' Names that hold the words Dim and Static, a string that holds them, a
' declaration right after another with plain lines below it, and lines that
' end in an empty string.
Public Function DimensionLabel(ByVal lngDimCount As Long) As String
    Dim strLabel As String
    Dim IsStaticSize As Boolean
    lngDimCount = lngDimCount + 1
    IsStaticSize = (lngDimCount > 3)
    strLabel = "Dim " & CStr(lngDimCount) & ", ""Static"" size"
    If IsStaticSize Then strLabel = strLabel & ""
    Static lngCalls As Long
    lngCalls = lngCalls + 1
    DimensionLabel = strLabel & " (" & CStr(lngCalls) & ")" & ""
End Function
