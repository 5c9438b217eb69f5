// A media file as the main file plays, looping, over the whole screen until the window closes.
//@ video
//@ fixture halves.avi
//@ main halves.avi
//@ log HALVES.AVI video opened
//@ at 40 close
//@ status 0
