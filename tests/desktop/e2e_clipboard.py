# Prints the clipboard's text, or nothing when it holds none.
import tkinter

root = tkinter.Tk()
root.withdraw()
try:
    print(root.clipboard_get())
except tkinter.TclError:
    pass
