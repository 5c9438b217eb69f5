// An error is written with its line, which the default include does not shift, and nothing runs.
//@ status 1
//@ file tsmerr.txt has Error in  'MAIN' line 10: 'nope' undeclared identifier
//@ file tsmerr.txt has <     x = nope; >
//@ no-log main ran
var x;

void main() {
    diag("\nmain ran");
    x = nope;
}
