Attribute VB_Name = "modDeep"
Option Explicit

' Nesting as deep as a module's lines allow: conditional blocks, block
' statements and parentheses. The engine keeps its own stacks for them.
Public Function Deep(ByVal x As Long) As Long
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
#If A5 Then
#If A6 Then
#If A0 Then
#If A1 Then
#If A2 Then
#If A3 Then
#If A4 Then
    Dim d As Long
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
#Else
    Dim d As Long
#End If
    If x > 0 Then
    If x > 1 Then
    If x > 2 Then
    If x > 3 Then
    If x > 4 Then
    If x > 5 Then
    If x > 6 Then
    If x > 7 Then
    If x > 8 Then
    If x > 9 Then
    If x > 10 Then
    If x > 11 Then
    If x > 12 Then
    If x > 13 Then
    If x > 14 Then
    If x > 15 Then
    If x > 16 Then
    If x > 17 Then
    If x > 18 Then
    If x > 19 Then
    If x > 20 Then
    If x > 21 Then
    If x > 22 Then
    If x > 23 Then
    If x > 24 Then
    If x > 25 Then
    If x > 26 Then
    If x > 27 Then
    If x > 28 Then
    If x > 29 Then
    If x > 30 Then
    If x > 31 Then
    If x > 32 Then
    If x > 33 Then
    If x > 34 Then
    If x > 35 Then
    If x > 36 Then
    If x > 37 Then
    If x > 38 Then
    If x > 39 Then
    If x > 40 Then
    If x > 41 Then
    If x > 42 Then
    If x > 43 Then
    If x > 44 Then
    If x > 45 Then
    If x > 46 Then
    If x > 47 Then
    If x > 48 Then
    If x > 49 Then
    If x > 50 Then
    If x > 51 Then
    If x > 52 Then
    If x > 53 Then
    If x > 54 Then
    If x > 55 Then
    If x > 56 Then
    If x > 57 Then
    If x > 58 Then
    If x > 59 Then
    If x > 60 Then
    If x > 61 Then
    If x > 62 Then
    If x > 63 Then
    If x > 64 Then
    If x > 65 Then
    If x > 66 Then
    If x > 67 Then
    If x > 68 Then
    If x > 69 Then
    If x > 70 Then
    If x > 71 Then
    If x > 72 Then
    If x > 73 Then
    If x > 74 Then
    If x > 75 Then
    If x > 76 Then
    If x > 77 Then
    If x > 78 Then
    If x > 79 Then
    If x > 80 Then
    If x > 81 Then
    If x > 82 Then
    If x > 83 Then
    If x > 84 Then
    If x > 85 Then
    If x > 86 Then
    If x > 87 Then
    If x > 88 Then
    If x > 89 Then
    If x > 90 Then
    If x > 91 Then
    If x > 92 Then
    If x > 93 Then
    If x > 94 Then
    If x > 95 Then
    If x > 96 Then
    If x > 97 Then
    If x > 98 Then
    If x > 99 Then
    If x > 100 Then
    If x > 101 Then
    If x > 102 Then
    If x > 103 Then
    If x > 104 Then
    If x > 105 Then
    If x > 106 Then
    If x > 107 Then
    If x > 108 Then
    If x > 109 Then
    If x > 110 Then
    If x > 111 Then
    If x > 112 Then
    If x > 113 Then
    If x > 114 Then
    If x > 115 Then
    If x > 116 Then
    If x > 117 Then
    If x > 118 Then
    If x > 119 Then
    If x > 120 Then
    If x > 121 Then
    If x > 122 Then
    If x > 123 Then
    If x > 124 Then
    If x > 125 Then
    If x > 126 Then
    If x > 127 Then
    If x > 128 Then
    If x > 129 Then
    If x > 130 Then
    If x > 131 Then
    If x > 132 Then
    If x > 133 Then
    If x > 134 Then
    If x > 135 Then
    If x > 136 Then
    If x > 137 Then
    If x > 138 Then
    If x > 139 Then
    If x > 140 Then
    If x > 141 Then
    If x > 142 Then
    If x > 143 Then
    If x > 144 Then
    If x > 145 Then
    If x > 146 Then
    If x > 147 Then
    If x > 148 Then
    If x > 149 Then
    If x > 150 Then
    If x > 151 Then
    If x > 152 Then
    If x > 153 Then
    If x > 154 Then
    If x > 155 Then
    If x > 156 Then
    If x > 157 Then
    If x > 158 Then
    If x > 159 Then
    If x > 160 Then
    If x > 161 Then
    If x > 162 Then
    If x > 163 Then
    If x > 164 Then
    If x > 165 Then
    If x > 166 Then
    If x > 167 Then
    If x > 168 Then
    If x > 169 Then
    If x > 170 Then
    If x > 171 Then
    If x > 172 Then
    If x > 173 Then
    If x > 174 Then
    If x > 175 Then
    If x > 176 Then
    If x > 177 Then
    If x > 178 Then
    If x > 179 Then
    If x > 180 Then
    If x > 181 Then
    If x > 182 Then
    If x > 183 Then
    If x > 184 Then
    If x > 185 Then
    If x > 186 Then
    If x > 187 Then
    If x > 188 Then
    If x > 189 Then
    If x > 190 Then
    If x > 191 Then
    If x > 192 Then
    If x > 193 Then
    If x > 194 Then
    If x > 195 Then
    If x > 196 Then
    If x > 197 Then
    If x > 198 Then
    If x > 199 Then
    If x > 200 Then
    If x > 201 Then
    If x > 202 Then
    If x > 203 Then
    If x > 204 Then
    If x > 205 Then
    If x > 206 Then
    If x > 207 Then
    If x > 208 Then
    If x > 209 Then
    If x > 210 Then
    If x > 211 Then
    If x > 212 Then
    If x > 213 Then
    If x > 214 Then
    If x > 215 Then
    If x > 216 Then
    If x > 217 Then
    If x > 218 Then
    If x > 219 Then
    If x > 220 Then
    If x > 221 Then
    If x > 222 Then
    If x > 223 Then
    If x > 224 Then
    If x > 225 Then
    If x > 226 Then
    If x > 227 Then
    If x > 228 Then
    If x > 229 Then
    If x > 230 Then
    If x > 231 Then
    If x > 232 Then
    If x > 233 Then
    If x > 234 Then
    If x > 235 Then
    If x > 236 Then
    If x > 237 Then
    If x > 238 Then
    If x > 239 Then
    If x > 240 Then
    If x > 241 Then
    If x > 242 Then
    If x > 243 Then
    If x > 244 Then
    If x > 245 Then
    If x > 246 Then
    If x > 247 Then
    If x > 248 Then
    If x > 249 Then
    If x > 250 Then
    If x > 251 Then
    If x > 252 Then
    If x > 253 Then
    If x > 254 Then
    If x > 255 Then
    If x > 256 Then
    If x > 257 Then
    If x > 258 Then
    If x > 259 Then
    If x > 260 Then
    If x > 261 Then
    If x > 262 Then
    If x > 263 Then
    If x > 264 Then
    If x > 265 Then
    If x > 266 Then
    If x > 267 Then
    If x > 268 Then
    If x > 269 Then
    If x > 270 Then
    If x > 271 Then
    If x > 272 Then
    If x > 273 Then
    If x > 274 Then
    If x > 275 Then
    If x > 276 Then
    If x > 277 Then
    If x > 278 Then
    If x > 279 Then
    If x > 280 Then
    If x > 281 Then
    If x > 282 Then
    If x > 283 Then
    If x > 284 Then
    If x > 285 Then
    If x > 286 Then
    If x > 287 Then
    If x > 288 Then
    If x > 289 Then
    If x > 290 Then
    If x > 291 Then
    If x > 292 Then
    If x > 293 Then
    If x > 294 Then
    If x > 295 Then
    If x > 296 Then
    If x > 297 Then
    If x > 298 Then
    If x > 299 Then
    Rem On Error Resume Next
    d = "On Error GoTo 0"
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    End If
    Deep = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((x))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
End Function
