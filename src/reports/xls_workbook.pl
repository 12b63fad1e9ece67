#!/usr/bin/perl
# Writes one Excel 97 workbook. The program describes the workbook as JSON on
# standard input (formats by name, then each sheet's columns, row heights,
# frozen rows and cells); this script only turns that into the file named by
# its one argument. Exit status 0 means the file was written.
use strict;
use warnings;
use JSON::PP;
use Spreadsheet::WriteExcel;

my $path = shift @ARGV;
die "usage: xls_workbook.pl OUTPUT.xls < description.json\n" unless defined $path && !@ARGV;

binmode STDIN;
my $text = do { local $/; <STDIN> };
my $book = JSON::PP->new->utf8->decode($text);

my $workbook = Spreadsheet::WriteExcel->new($path) or die "cannot create $path: $!\n";
my %format;
for my $name (keys %{ $book->{formats} }) {
    $format{$name} = $workbook->add_format(%{ $book->{formats}{$name} });
}

for my $sheet (@{ $book->{sheets} }) {
    my $ws = $workbook->add_worksheet($sheet->{name});
    $ws->hide_gridlines(2);
    $ws->set_column($_->[0], $_->[0], $_->[1]) for @{ $sheet->{columns} };
    $ws->set_row($_->[0], $_->[1]) for @{ $sheet->{rows} };
    $ws->freeze_panes($sheet->{frozen}, 0) if $sheet->{frozen};
    for my $cell (@{ $sheet->{cells} }) {
        my ($row, $col, $kind, $value, $style) = @$cell;
        my $f = $format{$style};
        if ($kind eq 's') {
            $ws->write_string($row, $col, $value, $f);
        } elsif ($kind eq 'n') {
            $ws->write_number($row, $col, $value, $f);
        } elsif ($kind eq 'f') {
            $ws->write_formula($row, $col, $value->[0], $f, $value->[1]);
        } else {
            die "unknown cell kind $kind\n";
        }
    }
}

$workbook->close() or die "cannot write $path: $!\n";
