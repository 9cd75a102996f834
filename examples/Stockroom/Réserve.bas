Attribute VB_Name = "modReserve"
' Reservations. The file's name is not ASCII: the project file names it in
' Windows-1252, the disk holds it in UTF-8 (or UTF-16 on Windows).
Option Explicit

' A Static procedure keeps every local between calls.
Private Static Function NextTicket() As Long
	Dim last As Long
	last = last + 1
	NextTicket = last
End Function

' Numbered lines that start with Static and with the End statement.
Public Sub Reserve(ByVal Name As String, ByVal Count As Long)
10	Static reserved As Long
20	If Count <= 0 Then Exit Sub
30	reserved = reserved + Count
40	If reserved > 1000 Then
50		MsgBox "Reserve full: " & Name
60		End
70	End If
80	Debug.Print NextTicket(); Name
End Sub

Public Sub QuitNow()
	Unload frmStock
	End ' the End statement, not the end of the procedure
End Sub

' Indented with tabs, a Case among them written with a tab after it.
Public Function ReserveLabel(ByVal Count As Long) As String
	Dim s As String
	Select Case Count
	' nothing but comments between here and the first Case
	Case 0
		s = "none"
	Case	1 To 9
		s = "few"
	Case Else
		s = "many"
	End Select
	ReserveLabel = s
End Function
